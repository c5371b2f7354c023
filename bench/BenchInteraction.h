#pragma once

#include "ui/editor/Interaction.h"

#include <chrono>
#include <functional>

namespace velmora::bench {

// Answers the window's dialogs without a person: every question with `answer`, every save dialog
// with `savePath`; messages are printed, since the benchmark expects none.
class BenchInteraction : public Interaction {
public:
    void information(const QString& text) override;
    void error(const QString& text) override;
    bool question(const QString& text) override;
    Answer askYesNoCancel(const QString& text) override { return question(text) ? Answer::Yes : Answer::No; }
    QString openFile(const QString&, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&, const QString&,
                     const QString&) override {
        return savePath;
    }
    void beginWait() override {}
    void endWait() override {}

    bool answer = false;
    QString savePath;
    // When the last question came.
    std::chrono::steady_clock::time_point askedAt;
};

} // namespace velmora::bench
