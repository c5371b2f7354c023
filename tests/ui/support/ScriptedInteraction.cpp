#include "ScriptedInteraction.h"

namespace velmora::test {

QStringList ScriptedInteraction::texts(Kind kind) const {
    QStringList out;
    for (const Shown& s : shown)
        if (s.kind == kind)
            out << s.text;
    return out;
}

QStringList ScriptedInteraction::messages() const {
    QStringList out;
    for (const Shown& s : shown)
        if (s.kind == Kind::Information || s.kind == Kind::Error || s.kind == Kind::Question)
            out << s.text;
    return out;
}

void ScriptedInteraction::clear() {
    shown.clear();
    unexpected.clear();
    m_answers.clear();
    m_paths.clear();
}

void ScriptedInteraction::information(const QString& text) {
    shown.push_back({Kind::Information, text, {}});
}

void ScriptedInteraction::error(const QString& text) {
    shown.push_back({Kind::Error, text, {}});
}

bool ScriptedInteraction::question(const QString& text) {
    shown.push_back({Kind::Question, text, {}});
    if (m_answers.isEmpty()) {
        unexpected << QStringLiteral("question: ") + text;
        return false;
    }
    const Answer a = m_answers.takeFirst();
    if (a == Answer::Cancel)
        unexpected << QStringLiteral("cancel for a Yes/No question: ") + text;
    return a == Answer::Yes;
}

Interaction::Answer ScriptedInteraction::askYesNoCancel(const QString& text) {
    shown.push_back({Kind::Question, text, QStringLiteral("Yes/No/Cancel")});
    if (m_answers.isEmpty()) {
        unexpected << QStringLiteral("question: ") + text;
        return Answer::No;
    }
    return m_answers.takeFirst();
}

QString ScriptedInteraction::nextPath(const QString& what) {
    if (m_paths.isEmpty()) {
        unexpected << what;
        return {};
    }
    return m_paths.takeFirst();
}

QString ScriptedInteraction::openFile(const QString& title, const QString& filter, const QString&) {
    shown.push_back({Kind::OpenFile, title, filter});
    return nextPath(QStringLiteral("open dialog: ") + title);
}

QString ScriptedInteraction::saveFile(const QString& title, const QString& filter,
                                      const QString& proposedName, const QString&) {
    shown.push_back({Kind::SaveFile, title, filter + QStringLiteral(" | ") + proposedName});
    return nextPath(QStringLiteral("save dialog: ") + title + QStringLiteral(" ") + proposedName);
}

void ScriptedInteraction::beginWait() {
    ++waitDepth;
    ++waitCount;
}

void ScriptedInteraction::endWait() {
    --waitDepth;
}

} // namespace velmora::test
