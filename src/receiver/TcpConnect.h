#pragma once

#include <atomic>
#include <string>

namespace velmora {

// How a TCP connection to the receiver ended.
enum class TcpResult { Connected, HostUnknown, Refused, NoAnswer, Cancelled, Error };

// Connects to port of host (a host name, an IPv4 or an IPv6 address, with or without brackets)
// within connectMs, trying every address the name has. Returns the connected, non-blocking socket
// or -1 with result and error set. While the cancel flag is set the wait ends within a tenth of a
// second.
int connectTcp(const std::string& host, int port, int connectMs, const std::atomic<bool>* cancel,
               TcpResult& result, std::string& error);

// The host without the brackets an IPv6 address may come in.
std::string bareHost(const std::string& host);
// The host as a URL needs it: an IPv6 address in brackets, anything else as it is.
std::string urlHost(const std::string& host);

} // namespace velmora
