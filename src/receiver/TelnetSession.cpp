#include "receiver/TelnetSession.h"

#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace velmora {

namespace {

constexpr unsigned char kIac = 255;
constexpr unsigned char kDont = 254;
constexpr unsigned char kDo = 253;
constexpr unsigned char kWont = 252;
constexpr unsigned char kWill = 251;
constexpr unsigned char kSb = 250;
constexpr unsigned char kSe = 240;

using Clock = std::chrono::steady_clock;

int remainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Connects one socket to one address within the time left; the socket stays non-blocking.
int connectWithin(const addrinfo* ai, Clock::time_point deadline, std::string& error) {
    const int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, ai->ai_protocol);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    if (::connect(fd, ai->ai_addr, ai->ai_addrlen) == 0)
        return fd;
    if (errno != EINPROGRESS) {
        error = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    pollfd p{fd, POLLOUT, 0};
    int ready;
    do {
        ready = ::poll(&p, 1, remainingMs(deadline));
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) {
        error = ready == 0 ? "no answer within the connect time" : std::strerror(errno);
        ::close(fd);
        return -1;
    }
    int soError = 0;
    socklen_t len = sizeof soError;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
    if (soError != 0) {
        error = std::strerror(soError);
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

TelnetSession::~TelnetSession() {
    disconnect();
}

bool TelnetSession::fail(std::string error) {
    m_error = std::move(error);
    return false;
}

bool TelnetSession::connect(const std::string& host, int port) {
    disconnect();
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_timeouts.connectMs);
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    const std::string service = std::to_string(port);
    const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
    if (rc != 0)
        return fail(std::string("cannot resolve ") + host + ": " + ::gai_strerror(rc));
    std::string error = "no address";
    for (const addrinfo* ai = list; ai && m_fd < 0; ai = ai->ai_next)
        m_fd = connectWithin(ai, deadline, error);
    ::freeaddrinfo(list);
    if (m_fd < 0)
        return fail(error);
    m_error.clear();
    return true;
}

void TelnetSession::absorb(const unsigned char* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const unsigned char c = bytes[i];
        switch (m_state) {
        case State::Data:
            if (c == kIac)
                m_state = State::Iac;
            else if (c != 0) // NUL follows a bare CR on the wire; a terminal shows nothing
                m_text += static_cast<char>(c);
            break;
        case State::Iac:
            if (c == kIac) {
                m_text += static_cast<char>(c);
                m_state = State::Data;
            } else if (c >= kWill && c <= kDont) {
                m_command = c;
                m_state = State::Option;
            } else if (c == kSb) {
                m_state = State::Sub;
            } else {
                m_state = State::Data; // a two-byte command (NOP, GA, ...)
            }
            break;
        case State::Option: {
            // Refuse what the server offers or asks; its WONT and DONT need no answer.
            const unsigned char answer = m_command == kDo ? kWont : m_command == kWill ? kDont : 0;
            if (answer) {
                const char reply[] = {static_cast<char>(kIac), static_cast<char>(answer),
                                      static_cast<char>(c)};
                sendRaw(std::string_view(reply, 3));
            }
            m_state = State::Data;
            break;
        }
        case State::Sub:
            if (c == kIac)
                m_state = State::SubIac;
            break;
        case State::SubIac:
            m_state = c == kSe ? State::Data : State::Sub;
            break;
        }
    }
}

int TelnetSession::waitForAny(std::initializer_list<std::string_view> prompts) {
    for (;;) {
        size_t bestPos = std::string::npos;
        int best = -1;
        int index = 0;
        for (std::string_view prompt : prompts) {
            const size_t pos = m_text.find(prompt);
            if (pos != std::string::npos && (bestPos == std::string::npos || pos < bestPos)) {
                bestPos = pos;
                best = index;
            }
            ++index;
        }
        if (best >= 0) {
            m_text.erase(0, bestPos + std::data(prompts)[best].size());
            return best;
        }
        if (m_fd < 0) {
            fail("not connected");
            return -1;
        }
        pollfd p{m_fd, POLLIN, 0};
        int ready;
        do {
            ready = ::poll(&p, 1, m_timeouts.readMs);
        } while (ready < 0 && errno == EINTR);
        if (ready == 0) {
            fail("nothing arrived within the read time");
            return -1;
        }
        unsigned char buffer[4096];
        ssize_t n;
        do {
            n = ::recv(m_fd, buffer, sizeof buffer, 0);
        } while (n < 0 && errno == EINTR);
        if (n == 0) {
            fail("the receiver closed the connection");
            return -1;
        }
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            fail(std::strerror(errno));
            return -1;
        }
        absorb(buffer, static_cast<size_t>(n));
    }
}

bool TelnetSession::sendRaw(std::string_view bytes) {
    if (m_fd < 0)
        return fail("not connected");
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd p{m_fd, POLLOUT, 0};
                if (::poll(&p, 1, m_timeouts.readMs) > 0)
                    continue;
                return fail("the receiver takes no more data");
            }
            return fail(std::strerror(errno));
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool TelnetSession::sendLine(std::string_view text) {
    std::string line;
    line.reserve(text.size() + 2);
    for (char c : text) {
        line += c;
        if (static_cast<unsigned char>(c) == kIac)
            line += c; // a data byte 255 is sent doubled
    }
    line += "\r\n";
    return sendRaw(line);
}

void TelnetSession::disconnect() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_text.clear();
    m_state = State::Data;
}

} // namespace velmora
