// The answer of the receiver's web interface to a reload, and the long listings of its folders
// (FTP and SFTP): whatever a receiver sends, reading it ends, and what is read back holds together.
#include "receiver/ReceiverTransport.h"
#include "receiver/WebInterface.h"

#include <cstdlib>
#include <string_view>

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    if (const auto reply = parseReloadAnswer(text)) {
        // A state text is kept short, whatever the answer held.
        if (reply->stateText.size() > 200)
            std::abort();
    }
    for (const RemoteEntry& e : parseLongListing(text)) {
        if (e.name.empty() || e.name == "." || e.name == ".." || e.name.find('\n') != std::string::npos ||
            e.mode > 07777)
            std::abort();
    }
    return 0;
}
