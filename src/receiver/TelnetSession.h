#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace velmora {

// Time limits of the Telnet conversation in milliseconds; tests shorten them.
struct TelnetTimeouts {
    int connectMs = 15000;
    int readMs = 15000; // a wait fails after this long without any byte arriving
};

// The receiver's Telnet service as a plain text conversation over one IPv4 TCP connection:
// wait for a prompt text, send a line.
//
// Option negotiation of the server (IAC sequences) is taken out of the received text before the
// prompt search and refused (DO is answered WONT, WILL is answered DONT), so the server keeps to
// plain text and the search sees only what a terminal would show. Every line sent ends in CR LF.
// No call throws.
class TelnetSession {
public:
    TelnetSession() = default;
    ~TelnetSession();
    TelnetSession(const TelnetSession&) = delete;
    TelnetSession& operator=(const TelnetSession&) = delete;

    void setTimeouts(const TelnetTimeouts& timeouts) { m_timeouts = timeouts; }

    // Connects to port of host (IPv4 only) within the connect time.
    bool connect(const std::string& host, int port);
    // Reads until one of the prompts (exact case) is in the received text and returns its index;
    // the earliest match wins. The text up to and including the prompt is consumed, what follows
    // stays for the next wait. Returns -1 when the peer closes the connection or nothing at all
    // arrives for the read time; data that keeps arriving without the prompt keeps the wait going.
    int waitForAny(std::initializer_list<std::string_view> prompts);
    bool waitFor(std::string_view prompt) { return waitForAny({prompt}) == 0; }
    // Sends text and CR LF.
    bool sendLine(std::string_view text);
    // Closes the connection and throws away received text not yet consumed.
    void disconnect();

    bool isConnected() const { return m_fd >= 0; }
    const std::string& lastError() const { return m_error; }

private:
    enum class State { Data, Iac, Option, Sub, SubIac };

    bool sendRaw(std::string_view bytes);
    bool fail(std::string error);
    // Adds received bytes to the text, taking out and answering Telnet commands.
    void absorb(const unsigned char* bytes, size_t count);

    int m_fd = -1;
    TelnetTimeouts m_timeouts;
    std::string m_text;
    std::string m_error;
    State m_state = State::Data;
    unsigned char m_command = 0;
};

} // namespace velmora
