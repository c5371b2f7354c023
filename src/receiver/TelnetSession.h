#pragma once

#include <atomic>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace velmora {

// Time limits of the Telnet conversation in milliseconds; tests shorten them.
struct TelnetTimeouts {
    int connectMs = 15000;
    // A wait for a prompt ends this long after it began, whatever arrives meanwhile: a receiver
    // that keeps sending text without a prompt cannot hold the transfer.
    int waitMs = 15000;
};

// The receiver's Telnet service as a plain text conversation over one TCP connection (IPv4, IPv6
// or a host name): wait for a prompt text, send a line.
//
// Option negotiation of the server (IAC sequences) is taken out of the received text before the
// prompt search and refused (DO is answered WONT, WILL is answered DONT), so the server keeps to
// plain text and the search sees only what a terminal would show. Terminal control sequences
// (ESC [ 6 n, colours, window titles) are taken out as well, before the search and before any text
// reaches an error message. Every line sent ends in CR LF.
// Only the last kKeptText bytes of the received text are kept: the prompt search needs no more.
// No call throws.
class TelnetSession {
public:
    enum class Failure { None, HostUnknown, Refused, NoAnswer, Closed, TimedOut, Cancelled, Error };
    static constexpr std::size_t kKeptText = 4096;

    TelnetSession() = default;
    ~TelnetSession();
    TelnetSession(const TelnetSession&) = delete;
    TelnetSession& operator=(const TelnetSession&) = delete;

    void setTimeouts(const TelnetTimeouts& timeouts) { m_timeouts = timeouts; }
    // While the flag is set, connects and waits end within a tenth of a second.
    void setCancelFlag(const std::atomic<bool>* flag) { m_cancel = flag; }

    // Connects to port of host within the connect time.
    bool connect(const std::string& host, int port);
    // Takes over a connected stream socket (a peer at the other end of a socketpair).
    void adoptSocket(int fd);
    // Reads until the received text ends in one of the prompts (exact case, after its last line
    // break, blanks after it allowed) and returns its index; all received text is then consumed.
    // A prompt text somewhere inside the text ("#1 SMP" of a kernel banner) is no prompt.
    // Returns -1 when the peer closes the connection or the wait time has passed since the wait
    // began, however much text keeps arriving.
    int waitForAny(std::initializer_list<std::string_view> prompts);
    bool waitFor(std::string_view prompt) { return waitForAny({prompt}) == 0; }
    // Sends text and CR LF.
    bool sendLine(std::string_view text);
    // Sends a password and CR LF. What the receiver sends up to its next line break (the echo of
    // a receiver that shows what is typed) is dropped, so the password reaches no message or log.
    bool sendSecretLine(std::string_view text);
    // Closes the connection and throws away received text not yet consumed.
    void disconnect();

    bool isConnected() const { return m_fd >= 0; }
    Failure lastFailure() const { return m_failure; }
    const std::string& lastError() const { return m_error; }
    // The received text not yet consumed (at most kKeptText bytes).
    const std::string& pendingText() const { return m_text; }

    // Text with terminal control sequences taken out (CSI, OSC and two-byte ESC sequences).
    static std::string withoutControlSequences(std::string_view text);
    // The index of the first prompt the text ends in (blanks after it allowed), else -1.
    static int promptAtEnd(std::string_view text, std::initializer_list<std::string_view> prompts);

private:
    enum class State { Data, Iac, Option, Sub, SubIac, Esc, EscMore, Csi, Osc, OscEsc };

    bool sendRaw(std::string_view bytes);
    bool fail(Failure failure, std::string error);
    // Adds received bytes to the text, taking out and answering Telnet commands.
    void absorb(const unsigned char* bytes, size_t count);

    int m_fd = -1;
    TelnetTimeouts m_timeouts;
    const std::atomic<bool>* m_cancel = nullptr;
    std::string m_text;
    Failure m_failure = Failure::None;
    std::string m_error;
    State m_state = State::Data;
    unsigned char m_command = 0;
    bool m_hidingLine = false; // the text from m_secretStart to the next line break is an echo
    size_t m_secretStart = 0;
};

} // namespace velmora
