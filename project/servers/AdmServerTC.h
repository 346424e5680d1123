#pragma once

#include "project/servers/AdmServer.h"

// A Tomcat profile. Its home is the Tomcat base that holds "conf/" (CATALINA_BASE); the install that
// runs it (CATALINA_HOME) is the one its start command lives in. Its defaults name a Tomcat unpacked
// beside the program, where base and install are the same folder.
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

    // Writes the project's context file into the base and starts the server in the server pane,
    // serving the folder (the web root) at "/" + the project's name.
    bool start(const std::string& folder, const std::string& projectName, ServerRunContext& run) override;

    // The context file's text: the project's path and its document base, XML-escaped.
    static std::string contextFileText(const std::string& projectName, const std::string& docBase);
    // The folder of the base where context files go.
    std::string contextFolder() const { return getHomePath() + "/conf/Catalina/localhost"; }

private:
    // The command with CATALINA_BASE (the home) and CATALINA_HOME (the folder above the program's
    // "bin/"; the home when the program lies elsewhere).
    CommandSpec withCatalinaFolders(CommandSpec command) const;

    std::string defaultHome_;
};

} // namespace talvor
