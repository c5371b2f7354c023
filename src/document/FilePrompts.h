#pragma once

#include "store/Kind.h"

#include <string>

namespace velmora {

// What opening and saving ask of the user and tell the window. The window answers with its dialogs
// and pages; a test answers from a script, so the chain runs without a window.
class FilePrompts {
public:
    virtual ~FilePrompts() = default;

    virtual void error(const std::string& text) = 0;
    virtual void information(const std::string& text) = 0;
    // Yes or No; true for Yes.
    virtual bool question(const std::string& text) = 0;
    // A question that guards unsaved work: Yes, No or Cancel (Esc and closing it cancel too).
    enum class Answer { Yes, No, Cancel };
    virtual Answer askYesNoCancel(const std::string& text) = 0;
    // The file the user names to save a kind in; empty when the user cancels. A kind opened from an
    // archive is proposed under the entry's name in the archive's folder.
    virtual std::string saveTarget(Kind kind) = 0;
    // Readers and writers report each delivery entry: its kind's label and its name.
    virtual void progress(const std::string& label, const std::string& entryName) = 0;
    // Long work begins and ends; the calls nest.
    virtual void beginWait() = 0;
    virtual void endWait() = 0;
    // A tuning file of the kind was opened by the user (not loaded by a transfer): the window shows it.
    virtual void opened(Kind kind) = 0;
};

} // namespace velmora
