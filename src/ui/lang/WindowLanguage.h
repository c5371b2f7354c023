#pragma once

#include "lang/LanguageSwitch.h"
#include "ui/lang/QtTranslations.h"
#include "ui/lang/WindowCaptionTargets.h"

#include <QObject>

class QMainWindow;

namespace velmora {

class Document;
class Interaction;
class KindViews;
class ProgramFolder;

// The main window's side of the user-interface language: applies a language to the message texts
// and to every caption of the window, keeps its number in the settings file, and runs the five
// language commands of the navigation bar (actLangEn, actLangCz, actLangDe, actLangRu, actLangSrb).
class WindowLanguage : public QObject {
    Q_OBJECT
public:
    // Connects the window's language commands; the window owns the object.
    WindowLanguage(QMainWindow& window, KindViews& views, Document& document, const ProgramFolder& folder,
                   Interaction& ui);

    // Applies the language (missing file and wrong root are reported in the error box and leave
    // English) with Qt's own texts in it where Qt has them, then saves the number. A settings file that
    // cannot be written is reported too; the language stays applied.
    void loadLanguage(int language);

    // Gives controls built later (a detail panel on its first use) the captions of the language on
    // view, as the last loadLanguage gave the rest of the window.
    void applyTo(QWidget& built);

    // One language command: the data store's currentLanguage and the code names of the grids,
    // loadLanguage, then the window caption.
    void choose(int language);

signals:
    // The texts and captions of a language are in place.
    void applied();

private:
    QMainWindow& m_window;
    KindViews& m_views;
    Document& m_document;
    Interaction& m_ui;
    WindowCaptionTargets m_targets;
    LanguageSwitch m_switch;
    QtTranslations m_qtTexts;
    bool m_fileFailed = false;
    int m_language = -1;
};

} // namespace velmora
