#pragma once

#include <QString>

namespace velmora {

// Every message box, question, file dialog and wait cursor of the program goes through this one
// interface. The program shows Qt dialogs (QtInteraction); the window tests answer from a script
// and record every text, so that each flow runs end to end without a person.
class Interaction {
public:
    virtual ~Interaction() = default;

    // A message with one OK button.
    virtual void information(const QString& text) = 0;
    // A failure, with one OK button.
    virtual void error(const QString& text) = 0;
    // A confirmation with Yes and No; true for Yes.
    virtual bool question(const QString& text) = 0;
    // A question that guards unsaved work: Yes, No and Cancel. Esc and closing the box cancel.
    enum class Answer { Yes, No, Cancel };
    virtual Answer askYesNoCancel(const QString& text) = 0;

    // Filters are pairs of description and pattern separated by "|" ("Tuning files|*.xml|All files|*").
    // defaultSuffix completes a name typed without extension. The dialog starts in folder, or in the
    // user's home folder when none is given (never in the program's working folder). An empty result
    // means cancelled.
    virtual QString openFile(const QString& title, const QString& filter, const QString& defaultSuffix,
                             const QString& folder = QString()) = 0;
    // Replaces an existing file without asking, as the callers expect.
    virtual QString saveFile(const QString& title, const QString& filter, const QString& proposedName,
                             const QString& defaultSuffix, const QString& folder = QString()) = 0;

    // The wait cursor; calls nest.
    virtual void beginWait() = 0;
    virtual void endWait() = 0;

    // Shows the wait cursor for its lifetime.
    class Wait {
    public:
        explicit Wait(Interaction& ui) : m_ui(ui) { m_ui.beginWait(); }
        ~Wait() { m_ui.endWait(); }
        Wait(const Wait&) = delete;
        Wait& operator=(const Wait&) = delete;

    private:
        Interaction& m_ui;
    };
};

} // namespace velmora
