#pragma once

// Whether a server of this machine answers at a port: a TCP connection to the loopback address
// (127.0.0.1) that is closed again at once. Nothing is sent.
namespace talvor::platform {

// True when the connection was accepted within timeoutMs; false when it was refused, timed out or
// the port is out of range.
bool loopbackAccepts(int port, int timeoutMs);

} // namespace talvor::platform
