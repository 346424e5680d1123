/*
 * Adds a web root and a server link to a project and carries both to and from the project file.
 * The classes and lib folders are derived from webRootPath, so they move along when the web root
 * changes. The link has two forms told apart by isExt_: an address kept as text, or a bare pointer
 * to a server profile, which is looked up anew by its values on loading.
 */
#include "project/AdmJspProject.h"

#include "core/FileUtils.h"
#include "core/LogCategory.h"
#include "core/LogLine.h"
#include "core/PathUtils.h"
#include "project/AdmJspRunProfile.h"
#include "project/AdmServer.h"
#include "project/ModelPaths.h"
#include "project/ProfileRegistry.h"
#include "project/ProjectServices.h"
#include "project/ProjectXml.h"

namespace talvor {

AdmJspProject::AdmJspProject(ProjectServices& services)
    : AdmProject(services), webRoot_(std::make_unique<AdmWeb>(this)) {}

std::string AdmJspProject::getClassesDir() const {
    return webRootPath() + "/WEB-INF/classes";
}

std::string AdmJspProject::getLibDir() const {
    return webRootPath() + "/WEB-INF/lib";
}

// A project in /p/shop whose web root has no path answers /p/shop/web, worked out on each call and
// not stored.
std::string AdmJspProject::webRootPath() const {
    const std::string path = webRoot_->getPath();
    return path.empty() ? getProjectFolder() + "/web" : path;
}

void AdmJspProject::setWebRootPath(const std::string& path) {
    webRoot_->setFullPath(path);
    // Only the active profile follows; the cast gives null, and nothing more happens, when there
    // is none or it is of another kind.
    if (auto* profile = dynamic_cast<AdmJspRunProfile*>(getActiveRunProfile()))
        profile->setRunningPath(path);
}

void AdmJspProject::createDefaultRunProfile() {
    auto profile = std::make_unique<AdmJspRunProfile>(this);
    profile->setName("Run");
    profile->setBuiltIn(true);
    profile->setDirectoryIndex("index.jsp");
    setActiveRunProfile(&addRunProfile(std::move(profile)));
}

std::unique_ptr<AdmRunProfile> AdmJspProject::newRunProfile() {
    return std::make_unique<AdmJspRunProfile>(this);
}

std::optional<TiXmlElement> AdmJspProject::saveRunProfiles(const std::string& folder) const {
    return writeRunProfilesOfKind(typeid(AdmJspRunProfile), folder);
}

void AdmJspProject::writeRootAttributes(TiXmlElement& root) const {
    root.SetAttribute("type", "2");
    root.SetAttribute("version", getProjectFormatVersion());
}

void AdmJspProject::readWebRoot(const TiXmlElement& javac) {
    const std::string folder = getProjectFolder();
    if (const TiXmlElement* pages = javac.FirstChildElement("webpages")) {
        if (std::optional<std::string> path = xmlAttribute(*pages, "path"))
            setWebRootPath(readModelPath(*path, folder));
    }
    // Asked again because the file may give no path: a project in /p/shop then has /p/shop/web,
    // which is created when missing, while a missing /srv/www is only logged.
    const std::string root = webRootPath();
    if (!isDirectory(root)) {
        // A file may name any folder: only one inside the project's own folder is created.
        if (isPathWithin(root, folder) && root != folder)
            createDirectoryTree(root);
        else
            TLOG_WARNING(logcat::ProjectMaintenance, "web root " << root << " is missing and is not created");
    }
    addToFileCount(root);
}

void AdmJspProject::writeWebRoot(TiXmlElement& javac, const std::string& folder) const {
    TiXmlElement pages("webpages");
    pages.SetAttribute("path", writeModelPath(webRootPath(), folder));
    javac.InsertEndChild(pages);
}

bool AdmJspProject::loadServerProfiles(const TiXmlElement& section) {
    // Only the first element counts; without one the present link stays as it is and loading still
    // succeeds.
    const TiXmlElement* element = section.FirstChildElement("serverprofile");
    if (element == nullptr)
        return true;
    if (xmlFlag(*element, "isExt")) {
        // The profile pointer is left as it was; isExt_ decides ahead of it on saving.
        isExt_ = true;
        if (std::optional<std::string> home = xmlAttribute(*element, "homepath"))
            externalServerAddress_ = *home;
        return true;
    }
    isExt_ = false;
    ProfileRegistry& profiles = services().profiles;
    // A throwaway profile that holds the file's values for the search; an attribute the file lacks
    // keeps the new profile's value.
    const std::unique_ptr<AdmServer> probe = profiles.newServer(AdmServer::kGeneric);
    if (auto value = xmlAttribute(*element, "name"))
        probe->setName(*value);
    if (auto value = xmlAttribute(*element, "homepath"))
        probe->setHomePath(*value);
    if (auto value = xmlAttribute(*element, "cmdStartup"))
        probe->setStartupCommand(*value);
    if (auto value = xmlAttribute(*element, "cmdShutdown"))
        probe->setShutdownCommand(*value);
    if (auto value = xmlAttribute(*element, "port"))
        probe->setPort(static_cast<int>(leadingNumber(*value, AdmServer::kDefaultPort)));
    AdmServer* found = profiles.findEqualServer(*probe);
    // A match clears the unknown name. Without one the file's name is kept for
    // getUnknownServerName and the project is linked to the registry's default profile.
    unknownServerName_ = found != nullptr ? std::string() : probe->getName();
    serverProfile_ = found != nullptr ? found : profiles.defaultServer();
    return true;
}

std::optional<TiXmlElement> AdmJspProject::saveServerProfiles() const {
    TiXmlElement target = newTarget("serverprofiles");
    TiXmlElement element("serverprofile");
    if (isExt_) {
        element.SetAttribute("isExt", "1");
        element.SetAttribute("homepath", externalServerAddress_);
    } else if (serverProfile_ != nullptr) {
        // The iscore flag and the class path go out but are not read back by loadServerProfiles,
        // which searches by name, home, commands and port.
        element.SetAttribute("name", serverProfile_->getName());
        element.SetAttribute("iscore", xmlFlagText(serverProfile_->isPreInstalled()));
        element.SetAttribute("homepath", serverProfile_->getHomePath());
        element.SetAttribute("cmdStartup", serverProfile_->getStartupCommand());
        element.SetAttribute("cmdShutdown", serverProfile_->getShutdownCommand());
        element.SetAttribute("isExt", "0");
        element.SetAttribute("port", serverProfile_->getPort());
        serverProfile_->classpath().writeTo(element);
    }
    target.InsertEndChild(element);
    return target;
}

std::vector<AdmFolder*> AdmJspProject::getRootFolders() {
    std::vector<AdmFolder*> roots = AdmProject::getRootFolders();
    // Looks at the web root's own path, so the fallback of webRootPath is not listed as a root.
    // The project keeps ownership of the pointer.
    if (!webRoot_->getPath().empty())
        roots.push_back(webRoot_.get());
    return roots;
}

} // namespace talvor
