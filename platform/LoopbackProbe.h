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
// -1 when the connection is refused, no status line arrives within timeoutMs, the answer is no
// HTTP, or the path is not one line beginning with "/".
int loopbackHttpStatus(int port, const std::string& path, int timeoutMs);

} // namespace talvor::platform
