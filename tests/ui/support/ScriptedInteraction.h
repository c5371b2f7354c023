#pragma once

#include "ui/editor/Interaction.h"

#include <QList>
#include <QStringList>

namespace velmora::test {

// Answers every dialog from a script and records everything the program showed, in order.
// A question or file dialog the script did not expect is recorded in `unexpected` and answered
// with No / cancel, so a test sees it instead of hanging.
class ScriptedInteraction : public Interaction {
public:
    enum class Kind { Information, Error, Question, OpenFile, SaveFile };
    struct Shown {
        Kind kind;
        QString text;   // message text, or dialog title
        QString detail; // filter and proposed name of a file dialog
    };

    // Queue the answers of the next questions (true: Yes) and file dialogs ("" cancels). A
    // Yes/No/Cancel question takes a bool as Yes or No; cancel() queues its Cancel.
    void answer(bool yes) { m_answers << (yes ? Answer::Yes : Answer::No); }
    void cancel() { m_answers << Answer::Cancel; }
    void pick(const QString& path) { m_paths << path; }

    QList<Shown> shown;
    QStringList unexpected;
    int waitDepth = 0;
    int waitCount = 0;

    // The texts shown of one kind, in order.
    QStringList texts(Kind kind) const;
    // Every message and question text, in order (file dialogs left out).
    QStringList messages() const;
    bool scriptUsedUp() const { return m_answers.isEmpty() && m_paths.isEmpty(); }
    void clear();

    void information(const QString& text) override;
    void error(const QString& text) override;
    bool question(const QString& text) override;
    Answer askYesNoCancel(const QString& text) override;
    QString openFile(const QString& title, const QString& filter, const QString& defaultSuffix) override;
    QString saveFile(const QString& title, const QString& filter, const QString& proposedName,
                     const QString& defaultSuffix) override;
    void beginWait() override;
    void endWait() override;

private:
    QString nextPath(const QString& what);

    QList<Answer> m_answers;
    QStringList m_paths;
};

} // namespace velmora::test
