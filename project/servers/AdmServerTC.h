#pragma once

#include "project/servers/AdmServer.h"

#include <string>
#include <vector>

// A Tomcat profile. Its home is the Tomcat install (CATALINA_HOME); its instance folder, when set,
// is the base the server runs from (CATALINA_BASE: "conf/", "webapps/", "logs/"), as a
// distribution splits them (/usr/share/tomcat10 and /var/lib/tomcat10, or a user's own base).
// Without one the base is the home, and the install is the folder above the start command's "bin/",
// as profiles made before the instance folder existed expect.
namespace talvor {

class AdmServerTC : public AdmServer {
public:
    // defaultHome: an installed Tomcat (installedHome()) unless given. The class path names the
    // home's "lib/jsp-api.jar" and "lib/servlet-api.jar", relative to it as a user would type them.
    explicit AdmServerTC(const std::string& defaultHome = {});

    int getServerType() const override { return kTomcat; }
    // Home, instance folder, port and commands copied; the entries are those a new profile starts with.
    std::unique_ptr<AdmServer> clone() const override;
    CommandSpec getStartupCommandExpanded() const override;
    CommandSpec getShutdownCommandExpanded() const override;

    // Writes the project's context file into the base and starts the server in the server pane,
    // serving the folder (the web root) at "/" + the project's name.
    bool start(const std::string& folder, const std::string& projectName, ServerRunContext& run) override;

    // The instance folder as set (empty: none, the home is the base).
    const std::string& getInstanceFolder() const { return instanceFolder_; }
    void setInstanceFolder(const std::string& folder) { instanceFolder_ = folder; }
    // CATALINA_BASE: the instance folder, else the home.
    std::string basePath() const { return instanceFolder_.empty() ? getHomePath() : instanceFolder_; }

    // The context file's text: the document base, XML-escaped. It names no path: Tomcat takes the
    // path from the file's name, "NAME.xml", and warns about a path attribute there.
    static std::string contextFileText(const std::string& docBase);
    // The folder of the base where context files go.
    std::string contextFolder() const { return basePath() + "/conf/Catalina/localhost"; }

    // The first candidate that holds "bin/catalina.sh"; empty when none does.
    static std::string findInstalledHome(const std::vector<std::string>& candidates);
    // The Tomcat of this machine a new profile starts with: one unpacked beside the program, the
    // one CATALINA_HOME names, the distributions' (/usr/share/tomcat10, /usr/share/tomcat9,
    // /opt/tomcat); the program's folder + "/tomcat" when none is installed.
    static std::string installedHome();

private:
    // The command with CATALINA_BASE and CATALINA_HOME.
    CommandSpec withCatalinaFolders(CommandSpec command) const;

    std::string defaultHome_;
    std::string instanceFolder_;
};

} // namespace talvor
