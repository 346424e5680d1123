#pragma once

// Debian's Tomcat 10 for tests: a base of its own made at test time on a free loopback port, and a
// plain HTTP GET to see what it serves.

#include "support/TemporaryFolder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace testsupport {

inline const std::string kTomcatInstall = "/usr/share/tomcat10";

// A loopback port nothing listens on now.
inline int freeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// The whole answer to a GET of the path on the loopback port; empty when nothing answers.
inline std::string httpGet(int port, const std::string& path) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    timeval timeout{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
        if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(request.size())) {
            char buffer[4096];
            ssize_t got = 0;
            while ((got = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
                answer.append(buffer, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    return answer;
}

// A Tomcat base of its own in folder/base: the install's default web.xml and a server on the port,
// loopback only, with no shutdown port.
inline void makeTomcatBase(const TemporaryFolder& folder, int port) {
    for (const char* sub : {"logs", "temp", "webapps", "work"})
        std::filesystem::create_directories(folder / ("base/" + std::string(sub)));
    std::filesystem::create_directories(folder / "base/conf");
    std::filesystem::copy_file(kTomcatInstall + "/etc/web.xml", folder / "base/conf/web.xml");
    folder.write(
        "base/conf/server.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Server port=\"-1\" shutdown=\"SHUTDOWN\">\n"
        "  <Service name=\"Catalina\">\n"
        "    <Connector port=\"" +
            std::to_string(port) +
            "\" address=\"127.0.0.1\" protocol=\"HTTP/1.1\"/>\n"
            "    <Engine name=\"Catalina\" defaultHost=\"localhost\">\n"
            "      <Host name=\"localhost\" appBase=\"webapps\" unpackWARs=\"false\" autoDeploy=\"false\"/>\n"
            "    </Engine>\n"
            "  </Service>\n"
            "</Server>\n");
}

} // namespace testsupport
