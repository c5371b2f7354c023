// The Telnet conversation's prompt search, fed by a scripted peer at the other end of a socketpair:
// the input arrives in pieces (separated by NUL bytes), option negotiation and all, and the session
// runs the log-in and a command as an upload does. Whatever arrives, every wait ends (the peer hangs
// up after the last piece), the kept text stays within its bound, and a prompt is found only when
// the text ends in it.
#include "receiver/TelnetSession.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view whole(reinterpret_cast<const char*>(bytes), size);
    // The search on its own: a prompt found is at the end, blanks after it aside.
    const int found = TelnetSession::promptAtEnd(whole, {"login:", "#"});
    if (found >= 0) {
        const std::string_view prompt = found == 0 ? "login:" : "#";
        const size_t end = whole.find_last_not_of(" \t");
        if (end == std::string_view::npos ||
            whole.substr(0, end + 1).substr(end + 1 - prompt.size()) != prompt)
            std::abort();
    }

    std::vector<std::string> pieces;
    std::string_view input = whole;
    for (size_t at; (at = input.find('\0')) != std::string_view::npos; input.remove_prefix(at + 1))
        pieces.emplace_back(input.substr(0, at));
    pieces.emplace_back(input);

    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        std::abort();
    std::thread peer([&pieces, fd = fds[1]] {
        for (const std::string& piece : pieces) {
            ::send(fd, piece.data(), piece.size(), MSG_NOSIGNAL);
            // Let the session read in between, and take what it sends so that it never blocks.
            char sink[4096];
            pollfd p{fd, POLLIN, 0};
            while (::poll(&p, 1, 1) > 0 && ::recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0) {
            }
        }
        ::shutdown(fd, SHUT_WR);
        char sink[4096];
        pollfd p{fd, POLLIN, 0};
        while (::poll(&p, 1, 200) > 0 && ::recv(fd, sink, sizeof sink, 0) > 0) {
        }
        ::close(fd);
    });

    TelnetSession telnet;
    telnet.setTimeouts({1000, 300});
    telnet.adoptSocket(fds[0]);
    auto bounded = [&telnet] {
        if (telnet.pendingText().size() > TelnetSession::kKeptText)
            std::abort();
    };
    if (telnet.waitFor("login:") && telnet.sendLine("root")) {
        bounded();
        const int answer = telnet.waitForAny({"Password:", "#", "login:"});
        bounded();
        if (answer == 0 && telnet.sendLine("secret"))
            (void)telnet.waitForAny({"Password:", "#", "login:"});
        if (telnet.sendLine("init 4"))
            (void)telnet.waitFor("#");
    }
    bounded();
    telnet.disconnect();
    peer.join();
    return 0;
}
