#pragma once

#include "project/AdmProject.h"
#include "project/AdmWeb.h"

// A Java web application project (type 2): a web root with the WEB-INF layout and a server link,
// either a server profile of the registry or an external server known by its address.
namespace talvor {

class AdmServer;

class AdmJspProject : public AdmProject {
public:
    explicit AdmJspProject(ProjectServices& services);

    int getProjectType() const override { return 2; }
    // Below the web root: "WEB-INF/classes" and "WEB-INF/lib".
    std::string getClassesDir() const override;
    std::string getLibDir() const override;
    // "Run" opens "index.jsp" of the web root.
    void createDefaultRunProfile() override;
    std::unique_ptr<AdmRunProfile> newRunProfile() override;
    bool loadServerProfiles(const TiXmlElement& section) override;
    std::optional<TiXmlElement> saveRunProfiles(const std::string& folder) const override;
    std::optional<TiXmlElement> saveServerProfiles() const override;

    bool isWebProject() const override { return true; }
    String getWebRootPath() const override { return String(webRootPath()); }

    // The web root's path, or the folder "web" of the project folder while it has none.
    std::string webRootPath() const;
    // Also the running path of the active profile.
    void setWebRootPath(const std::string& path);
    AdmWeb& getWebRoot() { return *webRoot_; }
    std::vector<AdmFolder*> getRootFolders() override;

    AdmServer* getServerProfile() const { return serverProfile_; }
    void setServerProfile(AdmServer* server) { serverProfile_ = server; }
    // The server profile name the file gave that no equal profile has; empty when one was found.
    const std::string& getUnknownServerName() const { return unknownServerName_; }
    // The steps of a web run: the server answers, the archive is deployed; the page opens once both are.
    bool isServerReady() const { return serverReady_; }
    void setServerReady(bool ready) { serverReady_ = ready; }
    bool isArchiveReady() const { return archiveReady_; }
    void setArchiveReady(bool ready) { archiveReady_ = ready; }
    bool isRunInProgress() const { return runInProgress_; }
    void setRunInProgress(bool running) { runInProgress_ = running; }
    bool isExternalServer() const { return isExt_; }
    void setExternalServer(bool external) { isExt_ = external; }
    const std::string& getServerHomePath() const { return externalServerAddress_; }
    void setServerHomePath(const std::string& address) { externalServerAddress_ = address; }

protected:
    void writeRootAttributes(TiXmlElement& root) const override;
    void readWebRoot(const TiXmlElement& javac) override;
    void writeWebRoot(TiXmlElement& javac, const std::string& folder) const override;

private:
    std::unique_ptr<AdmWeb> webRoot_;
    AdmServer* serverProfile_ = nullptr;
    bool isExt_ = false;
    bool serverReady_ = false;
    bool archiveReady_ = false;
    bool runInProgress_ = false;
    std::string externalServerAddress_;
    std::string unknownServerName_;
};

} // namespace talvor
