#pragma once

#include "document/Document.h"
#include "document/IntroEdit.h"

#include <memory>
#include <string>
#include <vector>

namespace velmora::test {

// An edit of the kind through the document, for tests that need a kind with unsaved changes: its
// intro comment gets a line no other call gave it.
inline void markEdited(Document& document, Kind kind) {
    static int n = 0;
    document.apply(kind,
                   std::make_unique<IntroEdit>(std::vector<std::string>{"edited " + std::to_string(++n)}));
}

} // namespace velmora::test
