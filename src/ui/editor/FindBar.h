#pragma once

#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;

namespace velmora {

class GridView;
class Interaction;

// The find box above a grid (Ctrl+F on the grid's page): what is typed filters the rows the grid
// shows, "3 of 208" beside it counts them, and Esc closes the box and shows every row again with
// the cursor where it was. Down, Enter and Tab move to the grid; the find stays while the commands
// work on the rows shown. Its objects are named after the grid: <grid>Find, <grid>FindText,
// <grid>FindCount, and the action <grid>FindOpen.
class FindBar : public QWidget {
    Q_OBJECT
public:
    // ui shows what fails while finding.
    FindBar(GridView* grid, QWidget* page, Interaction& ui);

    QLineEdit* textBox() const { return m_text; }
    QLabel* countLabel() const { return m_count; }
    QAction* openAction() const { return m_open; }

    // Shows the box with its text selected; nothing while the grid is locked by an open panel.
    void open();
    // Empties and hides the box and gives the focus back to the grid.
    void close();
    // The captions in the current language.
    void updateTexts();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateCount();

    GridView* m_grid;
    Interaction& m_ui;
    QLabel* m_label;
    QLineEdit* m_text;
    QLabel* m_count;
    QAction* m_open;
};

} // namespace velmora
