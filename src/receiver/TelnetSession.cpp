#include "receiver/TelnetSession.h"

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

constexpr unsigned char kIac = 255;
constexpr unsigned char kDont = 254;
constexpr unsigned char kDo = 253;
constexpr unsigned char kWont = 252;
constexpr unsigned char kWill = 251;
constexpr unsigned char kSb = 250;
constexpr unsigned char kSe = 240;

using Clock = std::chrono::steady_clock;

// The last non-empty line of text, without control characters, for the log.
std::string lastLine(const std::string& text) {
    // Trailing blanks and line breaks are skipped first, so "login\r\nPassword: \r\n" gives
    // "Password:".
    size_t end = text.find_last_not_of(" \t\r\n");
    if (end == std::string::npos)
        return {};
    const size_t start = text.find_last_of("\r\n", end);
    std::string line = text.substr(start == std::string::npos ? 0 : start + 1,
                                   end + 1 - (start == std::string::npos ? 0 : start + 1));
    if (line.size() > 80)
        line = line.substr(line.size() - 80);
    // A control byte in the log could act on a terminal showing it. The cast matters where char is
    // signed: bytes from 0x80 up would otherwise count as below 0x20.
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return line;
}

// Never negative, because poll takes a negative timeout as "wait without end".
int remainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

constexpr int kSliceMs = 100; // how often a wait looks at the cancel flag
constexpr unsigned char kEsc = 0x1b;

bool cancelled(const std::atomic<bool>* flag) {
    return flag && flag->load();
}

} // namespace

TelnetSession::~TelnetSession() {
    disconnect();
}

// Returns false so that a bool method can record the failure and leave in one statement.
bool TelnetSession::fail(Failure failure, std::string error) {
    m_failure = failure;
    m_error = std::move(error);
    return false;
}

// The session owns fd from here on and closes it in disconnect. The earlier socket, its text and
// its parser state go first, so nothing of them mixes with the new conversation.
void TelnetSession::adoptSocket(int fd) {
    disconnect();
    m_fd = fd;
    m_failure = Failure::None;
    m_error.clear();
}

int TelnetSession::promptAtEnd(std::string_view text, std::initializer_list<std::string_view> prompts) {
    // With "login: " and the prompts "#" and "login:", end drops from 7 to 6, "#" does not match,
    // and the result is 1. Line breaks are not skipped, and a prompt that itself ends in a blank
    // can never match.
    size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    const std::string_view tail = text.substr(0, end);
    int index = 0;
    for (std::string_view prompt : prompts) {
        // An empty prompt would match every text, so it is passed over, but it still takes up an
        // index.
        if (!prompt.empty() && tail.size() >= prompt.size() &&
            tail.substr(tail.size() - prompt.size()) == prompt)
            return index;
        ++index;
    }
    return -1;
}

bool TelnetSession::connect(const std::string& host, int port) {
    disconnect();
    TcpResult result = TcpResult::Error;
    std::string error;
    m_fd = connectTcp(host, port, m_timeouts.connectMs, m_cancel, result, error);
    if (m_fd < 0) {
        const Failure failure = result == TcpResult::HostUnknown ? Failure::HostUnknown
                                : result == TcpResult::Refused   ? Failure::Refused
                                : result == TcpResult::NoAnswer  ? Failure::NoAnswer
                                : result == TcpResult::Cancelled ? Failure::Cancelled
                                                                 : Failure::Error;
        return fail(failure, error);
    }
    m_failure = Failure::None;
    m_error.clear();
    return true;
}

std::string TelnetSession::withoutControlSequences(std::string_view text) {
    TelnetSession plain;
    plain.absorb(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    return plain.m_text;
}

void TelnetSession::absorb(const unsigned char* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const unsigned char c = bytes[i];
        switch (m_state) {
        case State::Data:
            if (c == kIac)
                m_state = State::Iac;
            else if (c == kEsc)
                m_state = State::Esc;
            else if (c != 0) { // NUL follows a bare CR on the wire; a terminal shows nothing
                if (m_hidingLine && (c == '\r' || c == '\n')) {
                    // What came since the password is its echo: it goes, the line break stays.
                    m_text.erase(std::min(m_secretStart, m_text.size()));
                    m_hidingLine = false;
                }
                m_text += static_cast<char>(c);
            }
            break;
        // A terminal's control sequences show nothing: ESC [ parameters final byte (CSI), ESC ]
        // text BEL or ESC \ (OSC), and ESC with its intermediate and final bytes.
        case State::Esc:
            m_state = c == '['                 ? State::Csi
                      : c == ']'               ? State::Osc
                      : c >= 0x20 && c <= 0x2f ? State::EscMore // ESC ( B and its kin
                                               : State::Data;
            break;
        case State::EscMore:
            if (c >= 0x30)
                m_state = State::Data;
            break;
        case State::Csi:
            if (c >= 0x40 && c <= 0x7e)
                m_state = State::Data;
            break;
        case State::Osc:
            if (c == 0x07)
                m_state = State::Data;
            else if (c == kEsc)
                m_state = State::OscEsc;
            break;
        case State::OscEsc:
            m_state = c == '\\' ? State::Data : State::Osc;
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
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_timeouts.waitMs);
    for (;;) {
        const int found = promptAtEnd(m_text, prompts);
        if (found >= 0) {
            m_text.clear();
            m_hidingLine = false;
            return found;
        }
        if (m_fd < 0) {
            fail(Failure::Error, "not connected");
            return -1;
        }
        if (cancelled(m_cancel)) {
            fail(Failure::Cancelled, "stopped");
            return -1;
        }
        const int left = remainingMs(deadline);
        if (left <= 0) {
            // Nothing of a password's echo goes into the message.
            const std::string shown =
                m_hidingLine ? m_text.substr(0, std::min(m_secretStart, m_text.size())) : m_text;
            fail(Failure::TimedOut, "no prompt within " + std::to_string(m_timeouts.waitMs) +
                                        " ms; the receiver's last text: \"" + lastLine(shown) + "\"");
            return -1;
        }
        pollfd p{m_fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, std::min(kSliceMs, left));
        if (ready <= 0)
            continue; // a slice without data, or a signal: look at the deadline and the flag again
        unsigned char buffer[4096];
        ssize_t n;
        do {
            n = ::recv(m_fd, buffer, sizeof buffer, 0);
        } while (n < 0 && errno == EINTR);
        if (n == 0) {
            fail(Failure::Closed, "the receiver closed the connection");
            return -1;
        }
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            fail(Failure::Error, std::strerror(errno));
            return -1;
        }
        absorb(buffer, static_cast<size_t>(n));
        if (m_text.size() > kKeptText) {
            const size_t cut = m_text.size() - kKeptText;
            m_text.erase(0, cut);
            m_secretStart = m_secretStart > cut ? m_secretStart - cut : 0;
        }
    }
}

bool TelnetSession::sendRaw(std::string_view bytes) {
    if (m_fd < 0)
        return fail(Failure::Error, "not connected");
    size_t done = 0;
    while (done < bytes.size()) {
        // send may take only part of the bytes, hence the loop over done. MSG_NOSIGNAL turns a
        // write to a closed connection into EPIPE, where SIGPIPE would end the whole program.
        const ssize_t n = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // The send buffer is full. Each wait for room gets the full waitMs, so the limit
                // applies to a standstill and not to the whole send.
                pollfd p{m_fd, POLLOUT, 0};
                if (::poll(&p, 1, m_timeouts.waitMs) > 0)
                    continue;
                return fail(Failure::TimedOut, "the receiver takes no more data");
            }
            return fail(errno == EPIPE || errno == ECONNRESET ? Failure::Closed : Failure::Error,
                        std::strerror(errno));
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool TelnetSession::sendSecretLine(std::string_view text) {
    m_hidingLine = true;
    m_secretStart = m_text.size();
    return sendLine(text);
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
    m_hidingLine = false;
}

} // namespace velmora
