#pragma once

#include "store/Kind.h"

class QTabWidget;

namespace velmora {

class KindPages;

// What the window's features (list editing, clipboard commands, transfers, captions, file and undo
// commands) need of the main window's pages, and nothing more of the window: the pages of each kind
// and the few moves between pages. The editor's assembly implements it over the main window.
class KindViews {
public:
    virtual ~KindViews() = default;

    virtual KindPages& kindPages(Kind kind) const = 0;
    // The kind's delivery entry page on view with its grid focused; the kind becomes current.
    virtual void showEntries(Kind kind) = 0;
    // The current kind's transponder page on view with its grid focused.
    virtual void showTransponders() = 0;
    // The current kind's intro comment page on view with its box focused.
    virtual void showComment() = 0;
    // The navigation bar, locked while a detail panel is open or a transfer runs.
    virtual void setNavigationEnabled(bool enabled) = 0;
    // The page area: its current page changes as the user moves between pages.
    virtual QTabWidget* pageArea() const = 0;
};

} // namespace velmora
