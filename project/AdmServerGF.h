#pragma once

#include "project/AdmServer.h"

// A GlassFish profile. The administrator's user and password reach only the server's own tools,
// through their environment; they are never written to files, logs or shown command lines.
namespace talvor {

class AdmServerGF : public AdmServer {
public:
    // adminPassword: the settings' password for new profiles.
    explicit AdmServerGF(const std::string& adminPassword);

    int getServerType() const override { return kGlassFish; }
    // Home, port, commands, user and password copied; the domain stays the default one.
    std::unique_ptr<AdmServer> clone() const override;
    CommandSpec getStartupCommandExpanded() const override;
    CommandSpec getShutdownCommandExpanded() const override;

    const std::string& getAdminUser() const { return adminUser_; }
    void setAdminUser(const std::string& user) { adminUser_ = user; }
    const std::string& getAdminPassword() const { return adminPassword_; }
    void setAdminPassword(const std::string& password) { adminPassword_ = password; }
    const std::string& getDomain() const { return domain_; }
    void setDomain(const std::string& domain) { domain_ = domain; }

protected:
    std::string replacePlaceholders(const std::string& argument) const override;

private:
    CommandSpec withCredentials(CommandSpec spec) const;

    std::string adminUser_ = "admin";
    std::string adminPassword_;
    std::string domain_ = "domain1";
};

} // namespace talvor
