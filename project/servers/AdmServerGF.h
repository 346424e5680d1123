#pragma once

#include "project/servers/AdmServer.h"

// A GlassFish profile. The administrator's user and password reach only the server's own tool,
// through its environment; they are never written to files, logs or shown command lines, nor put
// into this program's environment or any other child's.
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

    // Starts the domain in the server pane and queues the deploy of the project's web archive in
    // the folder.
    bool start(const std::string& folder, const std::string& projectName, ServerRunContext& run) override;
    // Runs the deploy the last start prepared in the server pane, then queues the server-ready step.
    void deploy(ServerRunContext& run) override;
    // Appends the deploy step with this profile as its target.
    void queueDeploy(ServerRunContext& run);
    // The deploy the last start prepared, without the credentials; empty once it ran.
    const CommandSpec& getDeployCommand() const { return deployCommand_; }

    const std::string& getAdminUser() const { return adminUser_; }
    void setAdminUser(const std::string& user) { adminUser_ = user; }
    // The stored password (empty: none stored).
    const std::string& getAdminPassword() const { return adminPassword_; }
    void setAdminPassword(const std::string& password) { adminPassword_ = password; }
    // A start with no stored password asks for one; the answer serves this profile's commands until
    // the program ends and is never stored.
    bool hasSessionPassword() const { return sessionPassword_.has_value(); }
    const std::string& getDomain() const { return domain_; }
    void setDomain(const std::string& domain) { domain_ = domain; }

protected:
    std::string replacePlaceholders(const std::string& argument) const override;

private:
    CommandSpec withCredentials(CommandSpec spec) const;
    // True when the commands have a password: the stored one, an earlier answer, or one the user
    // gives now. Else the server pane says why the start stops.
    bool obtainPassword(ServerRunContext& run);

    std::string adminUser_ = "admin";
    std::string adminPassword_;
    std::optional<std::string> sessionPassword_;
    std::string domain_ = "domain1";
    CommandSpec deployCommand_;
};

} // namespace talvor
