#pragma once

#include "ui/editor/Interaction.h"

#include <QPointer>
#include <QWidget>

namespace velmora {

// The real dialogs: Qt message boxes and file dialogs over the given parent window.
class QtInteraction : public Interaction {
public:
    void setParentWindow(QWidget* parent) { m_parent = parent; }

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

    // "Tuning files|*.xml|All files|*" as Qt writes it: "Tuning files (*.xml);;All files (*)".
    static QString qtFilter(const QString& filter);

private:
    QString runFileDialog(bool save, const QString& title, const QString& filter, const QString& name,
                          const QString& defaultSuffix, const QString& folder);

    QPointer<QWidget> m_parent;
    int m_waitDepth = 0;
};

} // namespace velmora
