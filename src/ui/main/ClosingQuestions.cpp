#include "ui/main/ClosingQuestions.h"

#include "document/Document.h"
#include "lang/Catalogue.h"
#include "lang/KindTexts.h"
#include "ui/editor/CommandBoundary.h"
#include "ui/editor/DetailCommands.h"
#include "ui/editor/Interaction.h"
#include "ui/editor/ListEditing.h"
#include "ui/editor/UiText.h"
#include "ui/main/FileCommands.h"
#include "ui/receiver/ReceiverTransfers.h"

#include <QEventLoop>
#include <QTimer>
#include <QWidget>

namespace velmora {

ClosingQuestions::ClosingQuestions(QWidget& window, Document& document, ListEditing& editing,
                                   FileCommands& files, ReceiverTransfers& transfers, Interaction& ui)
    : QObject(&window), m_window(window), m_document(document), m_editing(editing), m_files(files),
      m_transfers(transfers), m_ui(ui) {
    // Closing during a transfer waits for its end (closeRequested); then the window closes.
    connect(&m_transfers, &ReceiverTransfers::transferFinished, this, [this] {
        if (m_closeAfterTransfer)
            QTimer::singleShot(0, &m_window, &QWidget::close);
    });
}

bool ClosingQuestions::offerToSaveChanges() {
    // An edit in a detail panel first: saved, it becomes a change the questions below guard.
    for (Kind kind : kAllKinds)
        for (bool transponders : {false, true}) {
            DetailCommands& commands = m_editing.commands(kind, transponders);
            if (!commands.isOpen())
                continue;
            const Interaction::Answer answer = m_ui.askYesNoCancel(fromStd(text(Msg::dlgPanelExit)));
            if (answer != Interaction::Answer::Cancel)
                commands.run(answer == Interaction::Answer::Yes ? DetailCommands::Save
                                                                : DetailCommands::Cancel);
            // Cancel, or a value the panel refused: the window stays with the panel open.
            if (commands.isOpen())
                return false;
        }
    for (Kind kind : kAllKinds) {
        if (!m_document.isChanged(kind))
            continue;
        const Interaction::Answer answer = m_ui.askYesNoCancel(msg(kindTexts(kind).unsavedQuestion));
        if (answer == Interaction::Answer::No)
            continue;
        if (answer == Interaction::Answer::Yes) {
            m_document.setCurrentKind(kind);
            // A save that failed or whose dialog was cancelled keeps the window, its data and the
            // marker: closing now would lose them.
            const FileChain::SaveOutcome saved = m_files.actXmlSave();
            if (saved != FileChain::SaveOutcome::Failed && saved != FileChain::SaveOutcome::Cancelled)
                continue;
        }
        return false;
    }
    return true;
}

bool ClosingQuestions::stopTransferForExit(bool mayAsk) {
    if (!m_transfers.isRunning())
        return true;
    if (mayAsk && !m_ui.question(fromStd(text(Msg::dlgStopTransfer))))
        return false;
    if (m_transfers.isRunning()) {
        QEventLoop wait;
        connect(&m_transfers, &ReceiverTransfers::transferFinished, &wait, &QEventLoop::quit);
        m_transfers.stopForClose();
        wait.exec();
    }
    return true;
}

bool ClosingQuestions::closeRequested() {
    if (m_transfers.isRunning()) {
        if (m_closeAfterTransfer)
            return false;
        runCommand(m_ui, [this] {
            if (!m_ui.question(fromStd(text(Msg::dlgStopTransfer))))
                return;
            m_closeAfterTransfer = true;
            if (m_transfers.isRunning())
                m_transfers.stopForClose();
            else // it ended while the question was open
                QTimer::singleShot(0, &m_window, &QWidget::close);
        });
        return false;
    }
    m_closeAfterTransfer = false;
    // A failure while asking or saving keeps the window: closing then could lose unsaved work.
    bool close = false;
    runCommand(m_ui, [&] { close = offerToSaveChanges(); });
    return close;
}

} // namespace velmora
