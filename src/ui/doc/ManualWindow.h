#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPdfDocument;
class QPdfView;

namespace velmora {

class Interaction;
class ProgramFolder;

// The documentation window: the user manual of the interface language, a PDF from the Doc folder
// of the program folder, in a viewer fitted to the page width. A missing manual is reported once;
// the window then shows its placeholder text.
class ManualWindow : public QDialog {
    Q_OBJECT
public:
    ManualWindow(const ProgramFolder& folder, Interaction& ui, QWidget* parent = nullptr);

    // The language number whose manual the window opens (carried to the window's activation).
    void setLanguageTag(int language) { m_language = language; }
    int languageTag() const { return m_language; }

    // The manual's file name in Doc/ for a language number; English for unknown numbers.
    static QString manualFileName(int language);
    QString manualPath() const;

    QPdfView* viewer() const { return m_view; }
    QPdfDocument* document() const { return m_document; }
    QString placeholderText() const;
    bool isPlaceholderVisible() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Sets the caption and placeholder and loads the manual; run once, at the first activation.
    void prepareOnFirstShow();

    const ProgramFolder& m_folder;
    Interaction& m_ui;
    QPdfDocument* m_document;
    QPdfView* m_view;
    QLabel* m_placeholder;
    int m_language = 0;
    bool m_activated = false;
};

} // namespace velmora
