/*
 * Answers the program's dialogs from queues that the test fills beforehand, first in, first out,
 * and records each dialog in shown. A question or file dialog that finds its queue empty gets a
 * default answer and is noted in unexpected. Those notes and any answers left in the queues make
 * up the script faults, which the destructor turns into a test failure.
 */
#include "ScriptedInteraction.h"

#include <QtTest>
#include <exception>
#include <utility>

namespace velmora::test {

ScriptedInteraction::~ScriptedInteraction() {
    // Not while an exception unwinds the test (QtTest reports that one), and not after a failure.
    if (std::uncaught_exceptions() > 0 || !QTest::currentTestFunction() || QTest::currentTestFailed())
        return;
    // Reached only while a test function is running, since qFail needs a current test to mark as
    // failed. The object therefore has to be destroyed before that function ends for its faults to
    // count.
    const QStringList faults = scriptFaults();
    if (!faults.isEmpty())
        QTest::qFail(("the scripted dialogs did not go as planned:\n  " + faults.join(QStringLiteral("\n  ")))
                         .toUtf8()
                         .constData(),
                     __FILE__, __LINE__);
}

QStringList ScriptedInteraction::scriptFaults() const {
    QStringList faults;
    for (const QString& u : unexpected)
        faults << QStringLiteral("unasked ") + u;
    for (Answer a : m_answers)
        faults << QStringLiteral("answer left over: ") + (a == Answer::Yes  ? QStringLiteral("Yes")
                                                          : a == Answer::No ? QStringLiteral("No")
                                                                            : QStringLiteral("Cancel"));
    for (const QString& path : m_paths)
        faults << QStringLiteral("file dialog answer left over: ") + path;
    return faults;
}

QStringList ScriptedInteraction::texts(Kind kind) const {
    QStringList out;
    for (const Shown& s : shown)
        if (s.kind == kind)
            out << s.text;
    return out;
}

// File dialogs are left out; texts() returns their titles by kind.
QStringList ScriptedInteraction::messages() const {
    QStringList out;
    for (const Shown& s : shown)
        if (s.kind == Kind::Information || s.kind == Kind::Error || s.kind == Kind::Question)
            out << s.text;
    return out;
}

// Forgets the faults so far as well, so the destructor judges only what happens afterwards. The
// wait counters keep their values.
void ScriptedInteraction::clear() {
    shown.clear();
    unexpected.clear();
    m_answers.clear();
    m_paths.clear();
    m_fail = nullptr;
}

void ScriptedInteraction::failIfAsked() {
    // The hook is taken out before it runs, so it fires for one dialog only, even if it throws or
    // causes another dialog.
    if (m_fail)
        std::exchange(m_fail, nullptr)();
}

void ScriptedInteraction::information(const QString& text) {
    // Recorded before the hook runs, so the dialog is in shown even when the hook throws.
    shown.push_back({Kind::Information, text, {}, {}});
    failIfAsked();
}

// Does not run the hook: one that is set stays in place past an error message, until the next
// dialog of another kind.
void ScriptedInteraction::error(const QString& text) {
    shown.push_back({Kind::Error, text, {}, {}});
}

bool ScriptedInteraction::question(const QString& text) {
    shown.push_back({Kind::Question, text, {}, {}});
    failIfAsked();
    if (m_answers.isEmpty()) {
        unexpected << QStringLiteral("question: ") + text;
        return false;
    }
    const Answer a = m_answers.takeFirst();
    // Cancel is no possible reply to this dialog, so it is used up, noted as a fault and returned
    // as false, like No.
    if (a == Answer::Cancel)
        unexpected << QStringLiteral("cancel for a Yes/No question: ") + text;
    return a == Answer::Yes;
}

Interaction::Answer ScriptedInteraction::askYesNoCancel(const QString& text) {
    shown.push_back({Kind::Question, text, QStringLiteral("Yes/No/Cancel"), QString()});
    failIfAsked();
    if (m_answers.isEmpty()) {
        unexpected << QStringLiteral("question: ") + text;
        return Answer::No;
    }
    return m_answers.takeFirst();
}

QString ScriptedInteraction::nextPath(const QString& what) {
    // An empty path that the test queued is handed out like any other and is no fault; only an
    // empty queue is noted.
    if (m_paths.isEmpty()) {
        unexpected << what;
        return {};
    }
    return m_paths.takeFirst();
}

QString ScriptedInteraction::openFile(const QString& title, const QString& filter, const QString&,
                                      const QString& folder) {
    shown.push_back({Kind::OpenFile, title, filter, folder});
    failIfAsked();
    return nextPath(QStringLiteral("open dialog: ") + title);
}

QString ScriptedInteraction::saveFile(const QString& title, const QString& filter,
                                      const QString& proposedName, const QString&, const QString& folder) {
    // The filter and the proposed name share one field, for example "*.xml | a.xml".
    shown.push_back({Kind::SaveFile, title, filter + QStringLiteral(" | ") + proposedName, folder});
    failIfAsked();
    return nextPath(QStringLiteral("save dialog: ") + title + QStringLiteral(" ") + proposedName);
}

void ScriptedInteraction::beginWait() {
    // Depth shows the waits still open, count all that ever began: two nested waits, once ended,
    // leave the depth where it was and the count two higher.
    ++waitDepth;
    ++waitCount;
}

void ScriptedInteraction::endWait() {
    --waitDepth;
}

} // namespace velmora::test
