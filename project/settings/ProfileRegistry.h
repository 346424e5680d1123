#pragma once

#include "project/model/AdmCompiler.h"
#include "project/servers/AdmServer.h"

#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

// The program's JDK and web-server profiles with the default and the active one of each. It owns the
// profiles; projects and the default/active links point into it. Passed by reference to whoever
// needs it (the shell owns one; tests build their own).
namespace talvor {

class ProfileRegistry {
public:
    // The GlassFish administrator password new profiles start with, unless settings say otherwise.
    static constexpr const char* kDefaultGlassFishPassword = "quokkaplum";

    ProfileRegistry() = default;
    ProfileRegistry(const ProfileRegistry&) = delete;
    ProfileRegistry& operator=(const ProfileRegistry&) = delete;

    // ---- JDK profiles ----
    const std::vector<std::unique_ptr<AdmCompiler>>& compilers() const { return compilers_; }
    AdmCompiler& addCompiler(std::unique_ptr<AdmCompiler> compiler);
    // Deletes the profile; the default and active links to it are cleared.
    void removeCompiler(const AdmCompiler& compiler);
    // The first profile with exactly this name.
    AdmCompiler* findCompiler(const std::string& name) const;
    AdmCompiler* defaultCompiler() const { return defaultCompiler_; }
    void setDefaultCompiler(AdmCompiler* compiler) { defaultCompiler_ = compiler; }
    AdmCompiler* activeCompiler() const { return activeCompiler_; }
    void setActiveCompiler(AdmCompiler* compiler) { activeCompiler_ = compiler; }
    // A profile for a JDK home (named after the home's folder), added and returned; nullptr when
    // the folder is no JDK home.
    AdmCompiler* addCompilerForJdkHome(const std::string& home);

    // ---- server profiles ----
    const std::vector<std::unique_ptr<AdmServer>>& servers() const { return servers_; }
    AdmServer& addServer(std::unique_ptr<AdmServer> server);
    void removeServer(const AdmServer& server);
    // The first profile equal to `probe` (AdmServer::equals).
    AdmServer* findEqualServer(const AdmServer& probe) const;
    AdmServer* defaultServer() const { return defaultServer_; }
    void setDefaultServer(AdmServer* server) { defaultServer_ = server; }
    AdmServer* activeServer() const { return activeServer_; }
    void setActiveServer(AdmServer* server) { activeServer_ = server; }
    // A new profile of the type (1 Tomcat, 2 GlassFish, else the base kind) with the defaults.
    std::unique_ptr<AdmServer> newServer(int type) const;

    const std::string& glassFishPassword() const { return glassFishPassword_; }
    void setGlassFishPassword(const std::string& password) { glassFishPassword_ = password; }
    const std::string& tomcatDefaultHome() const { return tomcatDefaultHome_; }
    void setTomcatDefaultHome(const std::string& home) { tomcatDefaultHome_ = home; }

    // ---- the settings file's elements ----
    // Appends a profile per "compiler" child; the first marked default becomes the default, else
    // the first profile.
    void readCompilers(const TiXmlElement& compilers);
    TiXmlElement compilersElement() const;
    // Appends a profile per "server" child while they carry "type"; "iDefault" (0 when missing)
    // chooses the default.
    void readServers(const TiXmlElement& servers);
    TiXmlElement serversElement() const;

private:
    std::vector<std::unique_ptr<AdmCompiler>> compilers_;
    AdmCompiler* defaultCompiler_ = nullptr;
    AdmCompiler* activeCompiler_ = nullptr;
    std::vector<std::unique_ptr<AdmServer>> servers_;
    AdmServer* defaultServer_ = nullptr;
    AdmServer* activeServer_ = nullptr;
    std::string glassFishPassword_ = kDefaultGlassFishPassword;
    std::string tomcatDefaultHome_;
};

} // namespace talvor
