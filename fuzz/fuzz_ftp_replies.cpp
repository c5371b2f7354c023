// The FTP client's handling of what a receiver answers: a scripted peer on 127.0.0.1 answers each
// command line with the next piece of the input (pieces are separated by NUL bytes) and the client
// runs the steps of a download and a safe upload against it. A piece that does not end in a line
// break is the last one: the peer hangs up after it, so no wait outlasts the input.
//
// Passive replies (227, 229) are the one thing rewritten: whatever port they name, the peer answers
// with its own data port, so the client never connects to another program on this machine. The data
// port sends the last piece as the file and reads whatever an upload sends.
#include "receiver/FtpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

using namespace velmora;

namespace {

int listenLoopback() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 4) != 0)
        std::abort();
    return fd;
}

int portOf(int fd) {
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    return ntohs(addr.sin_port);
}

// Waits for a connection in short slices until ms have passed or the client is done.
int acceptWithin(int listener, int ms, const std::atomic<bool>& done) {
    for (int waited = 0; waited < ms && !done; waited += 10) {
        pollfd p{listener, POLLIN, 0};
        if (::poll(&p, 1, 10) > 0)
            return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    }
    return -1;
}

// Reads one command line; false when the client hung up or went quiet.
bool readLine(int fd) {
    char c;
    for (int n = 0; n < 4096; ++n) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0 || ::recv(fd, &c, 1, 0) != 1)
            return false;
        if (c == '\n')
            return true;
    }
    return false;
}

void sendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

struct Peer {
    std::vector<std::string> pieces;
    int control = -1;
    int data = -1;
    std::string file;
    std::atomic<bool> done{false};

    void serveData() {
        const int fd = acceptWithin(data, 50, done);
        if (fd < 0)
            return;
        sendAll(fd, file);
        ::shutdown(fd, SHUT_WR);
        char sink[4096];
        pollfd p{fd, POLLIN, 0};
        while (::poll(&p, 1, 20) > 0 && ::recv(fd, sink, sizeof sink, 0) > 0) {
        }
        ::close(fd);
    }

    // The pieces go on over the connections: a client that connects anew (the passive retry) gets
    // the replies after those the last connection had.
    void serve() {
        size_t next = 0;
        for (;;) {
            const int fd = acceptWithin(control, 3000, done);
            if (fd < 0)
                return;
            bool more = true;
            while (more && next < pieces.size()) {
                std::string piece = pieces[next++];
                if (piece.rfind("227", 0) == 0)
                    piece = "227 Entering Passive Mode (127,0,0,1," + std::to_string(portOf(data) / 256) +
                            "," + std::to_string(portOf(data) % 256) + ")\r\n";
                else if (piece.rfind("229", 0) == 0)
                    piece =
                        "229 Entering Extended Passive Mode (|||" + std::to_string(portOf(data)) + "|)\r\n";
                sendAll(fd, piece);
                if (piece.empty() || piece.back() != '\n')
                    break;
                if (piece.rfind("150", 0) == 0 || piece.rfind("125", 0) == 0)
                    serveData();
                more = readLine(fd);
            }
            ::close(fd);
            if (next >= pieces.size())
                return;
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    Peer peer;
    std::string_view input(reinterpret_cast<const char*>(bytes), size);
    for (size_t at; (at = input.find('\0')) != std::string_view::npos; input.remove_prefix(at + 1))
        peer.pieces.emplace_back(input.substr(0, at));
    peer.pieces.emplace_back(input);
    peer.file = peer.pieces.back();
    peer.control = listenLoopback();
    peer.data = listenLoopback();
    std::thread server([&peer] { peer.serve(); });

    FtpClient ftp;
    ftp.setHost("127.0.0.1", portOf(peer.control));
    ftp.setCredentials("root", "secret");
    ftp.setTimeouts({1000, 100, 1000, 1000});
    auto check = [&ftp](bool ok) {
        if (!ok && ftp.lastError().empty())
            std::abort(); // every failure says why
        if (ftp.lastReply().size() > 512 ||
            (!ftp.lastReply().empty() && FtpClient::replyCode(ftp.lastReply()) == 0))
            std::abort();
        return ok;
    };
    if (check(ftp.connect()) && check(ftp.changeDirectory("/etc/tuxbox/"))) {
        std::string fetched;
        if (check(ftp.fetchBytes("satellites.xml", fetched)) && fetched.size() > peer.file.size() * 2)
            std::abort(); // at most the file, once per attempt
        if (check(ftp.storeBytes("<satellites>\r\n</satellites>\r\n", "satellites.xml.velmora-new"))) {
            (void)ftp.remoteSize("satellites.xml.velmora-new");
            check(ftp.rename("satellites.xml.velmora-new", "satellites.xml"));
        }
    }
    ftp.disconnect();
    peer.done = true;
    server.join();
    ::close(peer.control);
    ::close(peer.data);
    return 0;
}
