/*
 * Keeps the JDK and server profiles in two owning lists and converts both lists from and to
 * elements of the settings file. Reading builds a profile, fills it from the attributes, appends
 * it and then settles which one is the default. The default and active links are plain pointers
 * into the lists, so removal clears them before the profile is destroyed. Server profiles read
 * from the file come from the same factory method as new ones, so the Tomcat home and GlassFish
 * password have to be set before reading to reach them.
 */
#include "project/settings/ProfileRegistry.h"

#include "core/FileUtils.h"
#include "core/JdkDiscovery.h"
#include "core/PathUtils.h"
#include "project/files/ProfileXml.h"
#include "project/files/ProjectXml.h"
#include "project/model/ModelPaths.h"
#include "project/servers/AdmServerGF.h"
#include "project/servers/AdmServerTC.h"

#include <algorithm>

namespace talvor {

namespace {

// Settings files written before version 1.0.3 left the JDK's runtime archive out.
constexpr long long kLastVersionWithoutRuntimeEntry = 10002;

} // namespace

// The list holds owning pointers, so the returned reference stays valid when later additions make
// the vector grow. A name already in use is accepted; findCompiler then returns the earlier
// profile.
AdmCompiler& ProfileRegistry::addCompiler(std::unique_ptr<AdmCompiler> compiler) {
    compilers_.push_back(std::move(compiler));
    return *compilers_.back();
}

// Matches by address, so another profile with the same name stays. No replacement default is
// chosen: after the default is removed, defaultCompiler() is null until one is set. The caller's
// reference must not be used afterwards.
void ProfileRegistry::removeCompiler(const AdmCompiler& compiler) {
    if (defaultCompiler_ == &compiler)
        defaultCompiler_ = nullptr;
    if (activeCompiler_ == &compiler)
        activeCompiler_ = nullptr;
    std::erase_if(compilers_, [&compiler](const auto& item) { return item.get() == &compiler; });
}

AdmCompiler* ProfileRegistry::findCompiler(const std::string& name) const {
    for (const auto& compiler : compilers_) {
        if (compiler->getName() == name)
            return compiler.get();
    }
    return nullptr;
}

AdmCompiler* ProfileRegistry::addCompilerForJdkHome(const std::string& home) {
    const std::optional<JdkLayout> layout = describeJdkHome(home);
    if (!layout)
        return nullptr;
    auto compiler = std::make_unique<AdmCompiler>();
    std::string folder = home;
    // Trailing slashes would leave the name empty: "/opt/jdk8/" becomes "/opt/jdk8", and the part
    // after the last slash gives "jdk8". The size test stops the loop at the root folder "/".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    compiler->setName(folder.substr(folder.rfind('/') + 1));
    compiler->setHomePath(folder);
    // A modular JDK's classes are not class-path entries; an old one's runtime archive is.
    if (!layout->modular) {
        for (const std::string& archive : layout->classArchives)
            compiler->addClasspathEntry(archive);
    }
    return &addCompiler(std::move(compiler));
}

AdmServer& ProfileRegistry::addServer(std::unique_ptr<AdmServer> server) {
    servers_.push_back(std::move(server));
    return *servers_.back();
}

// As with the JDK profiles, both links go first and the match is by address; neither link moves to
// another server.
void ProfileRegistry::removeServer(const AdmServer& server) {
    if (defaultServer_ == &server)
        defaultServer_ = nullptr;
    if (activeServer_ == &server)
        activeServer_ = nullptr;
    std::erase_if(servers_, [&server](const auto& item) { return item.get() == &server; });
}

AdmServer* ProfileRegistry::findEqualServer(const AdmServer& probe) const {
    for (const auto& server : servers_) {
        if (server->equals(probe))
            return server.get();
    }
    return nullptr;
}

// An unknown type number gives the plain base kind instead of failing, so readServers can use the
// result without a null check.
std::unique_ptr<AdmServer> ProfileRegistry::newServer(int type) const {
    switch (type) {
    case AdmServer::kTomcat:
        return std::make_unique<AdmServerTC>(tomcatDefaultHome_);
    case AdmServer::kGlassFish:
        return std::make_unique<AdmServerGF>(glassFishPassword_);
    default:
        return std::make_unique<AdmServer>();
    }
}

void ProfileRegistry::readCompilers(const TiXmlElement& compilers) {
    for (const TiXmlElement* element = compilers.FirstChildElement("compiler"); element != nullptr;
         element = element->NextSiblingElement("compiler")) {
        auto compiler = std::make_unique<AdmCompiler>();
        const long long version = leadingNumber(xmlAttribute(*element, "version").value_or(""), 0);
        if (auto name = xmlAttribute(*element, "name"))
            compiler->setName(*name);
        // The home comes before the class path because readClasspath below is given the home path,
        // and the runtime archive is looked up under it too.
        if (auto home = xmlAttribute(*element, "homepath"))
            compiler->setHomePath(readModelPath(*home, getModuleFolder()));
        compiler->setCustomEdit(xmlFlag(*element, "isCustomEdit"));
        if (auto command = xmlAttribute(*element, "customcommand"); command && !command->empty())
            compiler->setCustomCommand(*command);
        ProfileXml::readClasspath(compiler->classpath(), *element, compiler->getHomePath());
        // A missing version attribute falls back to 0 and so counts as old. 10002 still gets the
        // archive, 10003 does not.
        if (version <= kLastVersionWithoutRuntimeEntry) {
            const std::string runtime = compiler->getHomePath() + "/jre/lib/rt.jar";
            // Only when it is there: JDKs since 9 have none.
            if (compiler->findClasspathEntry(runtime) == nullptr && fileExists(runtime))
                compiler->addClasspathEntry(runtime);
        }
        AdmCompiler& added = addCompiler(std::move(compiler));
        // Once a default is set, later marks are ignored. That includes a default chosen before
        // this call.
        if (defaultCompiler_ == nullptr && xmlFlag(*element, "default"))
            defaultCompiler_ = &added;
    }
    if (defaultCompiler_ == nullptr && !compilers_.empty())
        defaultCompiler_ = compilers_.front().get();
}

// The mark comes from comparing addresses, so at most one child carries it even when two profiles
// share a name.
TiXmlElement ProfileRegistry::compilersElement() const {
    TiXmlElement element("compilers");
    for (const auto& compiler : compilers_)
        element.InsertEndChild(ProfileXml::compiler(*compiler, compiler.get() == defaultCompiler_));
    return element;
}

void ProfileRegistry::readServers(const TiXmlElement& servers) {
    for (const TiXmlElement* element = servers.FirstChildElement("server"); element != nullptr;
         element = element->NextSiblingElement("server")) {
        // A child without a type ends the reading: it and the servers after it are not added,
        // while those before it stay.
        const std::optional<std::string> type = xmlAttribute(*element, "type");
        if (!type)
            break;
        std::unique_ptr<AdmServer> server = newServer(static_cast<int>(leadingNumber(*type, 0)));
        if (auto name = xmlAttribute(*element, "name"))
            server->setName(*name);
        if (auto home = xmlAttribute(*element, "homepath"))
            server->setHomePath(readModelPath(*home, getModuleFolder()));
        if (auto port = xmlAttribute(*element, "port")) {
            const long long value = leadingNumber(*port, AdmServer::kDefaultPort);
            // Zero, negative numbers and anything above 65535 give the default port, so 70000 does
            // not reach the cast to int as a port.
            server->setPort(value > 0 && value <= 65535 ? static_cast<int>(value) : AdmServer::kDefaultPort);
        }
        if (auto command = xmlAttribute(*element, "cmdStartup"); command && !command->empty())
            server->setStartupCommand(*command);
        if (auto command = xmlAttribute(*element, "cmdShutdown"); command && !command->empty())
            server->setShutdownCommand(*command);
        // The element lists every entry the profile held, the kind's defaults included; an entry
        // relative to the home stays so, as the user typed it.
        server->clearClasspathEntries();
        // The list was emptied just before because newServer may have filled in defaults: they
        // would otherwise appear twice, and one the user had removed would come back.
        ProfileXml::readClasspathAsTyped(server->classpath(), *element, server->getHomePath());
        if (auto* tomcat = dynamic_cast<AdmServerTC*>(server.get()))
            if (auto base = xmlAttribute(*element, "instancepath"); base && !base->empty())
                tomcat->setInstanceFolder(readModelPath(*base, getModuleFolder()));
        if (auto* glassFish = dynamic_cast<AdmServerGF*>(server.get())) {
            if (auto domain = xmlAttribute(*element, "domain"); domain && !domain->empty())
                glassFish->setDomain(*domain);
            // Unlike the domain, an empty user name is taken over as it stands.
            if (auto user = xmlAttribute(*element, "user"))
                glassFish->setAdminUser(*user);
        }
        addServer(std::move(server));
    }
    // The default by name; files that only count it ("iDefault") still read.
    if (auto name = xmlAttribute(servers, "default")) {
        // The first server with that name wins and the index is not looked at. A name that matches
        // nothing falls through to the index.
        for (const auto& server : servers_)
            if (server->getName() == *name) {
                defaultServer_ = server.get();
                return;
            }
    }
    // The index counts from the start of the whole list. With three servers, 2 picks the last,
    // while 3 or -1 picks the first; with no servers the default is left alone.
    const long long index = leadingNumber(xmlAttribute(servers, "iDefault").value_or("0"), 0);
    if (index >= 0 && static_cast<std::size_t>(index) < servers_.size())
        defaultServer_ = servers_[static_cast<std::size_t>(index)].get();
    else if (!servers_.empty())
        defaultServer_ = servers_.front().get();
}

TiXmlElement ProfileRegistry::serversElement() const {
    TiXmlElement element("servers");
    int defaultIndex = 0;
    for (std::size_t i = 0; i < servers_.size(); ++i) {
        if (servers_[i].get() == defaultServer_)
            defaultIndex = static_cast<int>(i);
    }
    element.SetAttribute("iDefault", defaultIndex);
    if (defaultServer_ != nullptr)
        element.SetAttribute("default", defaultServer_->getName());
    // Preinstalled profiles are left out of the element. For the others toXml gives the common
    // part, and the attributes of the GlassFish and Tomcat kinds are added here, under the names
    // readServers looks for.
    for (const auto& server : servers_) {
        if (server->isPreInstalled())
            continue;
        TiXmlElement child = server->toXml();
        // The administrator's domain and user name; the password has a file of its own.
        if (const auto* glassFish = dynamic_cast<const AdmServerGF*>(server.get())) {
            child.SetAttribute("domain", glassFish->getDomain());
            child.SetAttribute("user", glassFish->getAdminUser());
        }
        // Only when set: files of profiles without one read as before.
        if (const auto* tomcat = dynamic_cast<const AdmServerTC*>(server.get());
            tomcat != nullptr && !tomcat->getInstanceFolder().empty())
            child.SetAttribute("instancepath", tomcat->getInstanceFolder());
        element.InsertEndChild(child);
    }
    return element;
}

} // namespace talvor
