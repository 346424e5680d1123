#pragma once

#include <string>

// Whether a server of this machine answers at a port: a TCP connection to the loopback address
// (127.0.0.1) that is closed again at once (nothing sent), or one HTTP request whose status line
// is read.
namespace talvor::platform {

// True when the connection was accepted within timeoutMs; false when it was refused, timed out or
// the port is out of range.
bool loopbackAccepts(int port, int timeoutMs);

// The status code of "GET path HTTP/1.0" to the loopback address at the port (200, 302, 404 ...);
// -1 when the connection is refused or not made within connectTimeoutMs, no status line arrives
// within answerTimeoutMs of the connection (connectTimeoutMs when negative), the answer is no HTTP,
// or the path is not one line beginning with "/". A server still starting may accept connections
// and answer them only once it is up: a longer answerTimeoutMs waits for it.
int loopbackHttpStatus(int port, const std::string& path, int connectTimeoutMs, int answerTimeoutMs = -1);

} // namespace talvor::platform
