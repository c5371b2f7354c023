#pragma once

#include <QStringList>
#include <QWidget>

class QTextEdit;

namespace velmora {

// The About page: the program, its version and year, and where to reach its makers. The text is
// the same in every language and is written anew every time the page is shown.
class AboutPage : public QWidget {
    Q_OBJECT
public:
    explicit AboutPage(QWidget* parent = nullptr);

    // The fourteen lines of the page.
    static QStringList aboutLines();
    QTextEdit* textBox() const { return m_text; }

    // Fills the text box and takes the keyboard focus; run when the page is shown.
    void refresh();

private:
    QTextEdit* m_text;
};

} // namespace velmora
