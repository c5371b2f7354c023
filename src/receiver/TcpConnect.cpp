#include "receiver/TcpConnect.h"

#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace velmora {

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSliceMs = 100;

int remainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

bool cancelled(const std::atomic<bool>* flag) {
    return flag && flag->load();
}

// Connects one socket to one address within the time left.
int connectOne(const addrinfo* ai, Clock::time_point deadline, const std::atomic<bool>* cancel,
               TcpResult& result, std::string& error) {
    const int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, ai->ai_protocol);
    if (fd < 0) {
        error = std::strerror(errno);
        result = TcpResult::Error;
        return -1;
    }
    if (::connect(fd, ai->ai_addr, ai->ai_addrlen) == 0)
        return fd;
    if (errno != EINPROGRESS) {
        error = std::strerror(errno);
        result = errno == ECONNREFUSED ? TcpResult::Refused : TcpResult::NoAnswer;
        ::close(fd);
        return -1;
    }
    pollfd p{fd, POLLOUT, 0};
    int ready = 0;
    while (!cancelled(cancel) && remainingMs(deadline) > 0) {
        ready = ::poll(&p, 1, std::min(kSliceMs, remainingMs(deadline)));
        if (ready != 0 && !(ready < 0 && errno == EINTR))
            break;
        ready = 0;
    }
    if (ready <= 0) {
        result = cancelled(cancel) ? TcpResult::Cancelled
                 : ready == 0      ? TcpResult::NoAnswer
                                   : TcpResult::Error;
        error = cancelled(cancel) ? "stopped"
                : ready == 0      ? "no answer within the connect time"
                                  : std::strerror(errno);
        ::close(fd);
        return -1;
    }
    int soError = 0;
    socklen_t len = sizeof soError;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
    if (soError != 0) {
        error = std::strerror(soError);
        result = soError == ECONNREFUSED ? TcpResult::Refused : TcpResult::NoAnswer;
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

std::string bareHost(const std::string& host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        return host.substr(1, host.size() - 2);
    return host;
}

std::string urlHost(const std::string& host) {
    const std::string bare = bareHost(host);
    return bare.find(':') != std::string::npos ? "[" + bare + "]" : bare;
}

int connectTcp(const std::string& host, int port, int connectMs, const std::atomic<bool>* cancel,
               TcpResult& result, std::string& error) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(connectMs);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    const std::string name = bareHost(host);
    const std::string service = std::to_string(port);
    const int rc = ::getaddrinfo(name.c_str(), service.c_str(), &hints, &list);
    if (rc != 0) {
        result = TcpResult::HostUnknown;
        error = "cannot resolve " + name + ": " + ::gai_strerror(rc);
        return -1;
    }
    int fd = -1;
    result = TcpResult::Error;
    error = "no address";
    for (const addrinfo* ai = list; ai && fd < 0 && !cancelled(cancel); ai = ai->ai_next)
        fd = connectOne(ai, deadline, cancel, result, error);
    ::freeaddrinfo(list);
    if (fd >= 0) {
        result = TcpResult::Connected;
        error.clear();
    } else if (cancelled(cancel)) {
        result = TcpResult::Cancelled;
        error = "stopped";
    }
    return fd;
}

} // namespace velmora
