#pragma once

#include "ui/editor/Interaction.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace velmora::test {

// Answers every dialog from a script and records everything the program showed, in order.
// A question or file dialog the script did not expect is recorded in `unexpected` and answered
// with No / cancel, so a test sees it instead of hanging.
//
// Every window test ends with its script checked: when the interaction goes (with the test's
// fixture), a dialog that came unasked or an answer left over fails the test that is running. A
// test that has already failed is left with its first failure.
class ScriptedInteraction : public Interaction {
public:
    ScriptedInteraction() = default;
    ~ScriptedInteraction() override;
    ScriptedInteraction(const ScriptedInteraction&) = delete;
    ScriptedInteraction& operator=(const ScriptedInteraction&) = delete;

    enum class Kind { Information, Error, Question, OpenFile, SaveFile };
    struct Shown {
        Kind kind;
        QString text;   // message text, or dialog title
        QString detail; // filter and proposed name of a file dialog
        QString folder; // the folder a file dialog starts in
    };

    // Queue the answers of the next questions (true: Yes) and file dialogs ("" cancels). A
    // Yes/No/Cancel question takes a bool as Yes or No; cancel() queues its Cancel.
    void answer(bool yes) { m_answers << (yes ? Answer::Yes : Answer::No); }
    void cancel() { m_answers << Answer::Cancel; }
    void pick(const QString& path) { m_paths << path; }
    // The next message, question or file dialog (not an error) is recorded and then runs fail,
    // which throws: a failure in the middle of a command, as a full disk or a lack of memory makes it.
    void failAtNextDialog(std::function<void()> fail) { m_fail = std::move(fail); }

    QList<Shown> shown;
    QStringList unexpected;
    int waitDepth = 0;
    int waitCount = 0;

    // The texts shown of one kind, in order.
    QStringList texts(Kind kind) const;
    // Every message and question text, in order (file dialogs left out).
    QStringList messages() const;
    bool scriptUsedUp() const { return m_answers.isEmpty() && m_paths.isEmpty(); }
    // What is wrong with the script at this point: the dialogs that came unasked and the answers
    // left over, one line each; empty when the script went as planned.
    QStringList scriptFaults() const;
    void clear();

    void information(const QString& text) override;
    void error(const QString& text) override;
    bool question(const QString& text) override;
    Answer askYesNoCancel(const QString& text) override;
    QString openFile(const QString& title, const QString& filter, const QString& defaultSuffix,
                     const QString& folder = QString()) override;
    QString saveFile(const QString& title, const QString& filter, const QString& proposedName,
                     const QString& defaultSuffix, const QString& folder = QString()) override;
    void beginWait() override;
    void endWait() override;

private:
    QString nextPath(const QString& what);
    void failIfAsked();

    QList<Answer> m_answers;
    QStringList m_paths;
    std::function<void()> m_fail;
};

} // namespace velmora::test
