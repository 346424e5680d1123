#pragma once

#include "project/AdmServer.h"

// A Tomcat profile. Its defaults name a Tomcat installed beside the program.
namespace talvor {

class AdmServerTC : public AdmServer {
public:
    // defaultHome: the program's folder + "/tomcat" unless given.
    explicit AdmServerTC(const std::string& defaultHome = {});

    int getServerType() const override { return kTomcat; }
    // Home, port and commands copied; the entries are those a new profile starts with.
    std::unique_ptr<AdmServer> clone() const override;
    CommandSpec getStartupCommandExpanded() const override;
    CommandSpec getShutdownCommandExpanded() const override;

private:
    std::string defaultHome_;
};

} // namespace talvor
