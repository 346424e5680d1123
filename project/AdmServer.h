#pragma once

#include "platform/Process.h"
#include "project/ClasspathEntryList.h"
#include "project/CommandSpec.h"

#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

// A web-server profile: an installed application server that web projects deploy to. Commands keep
// their placeholders ("[$HOME]", and "[$DOMAIN]" for GlassFish) and are expanded into argument vectors:
// split first, then replaced inside each argument, so a home with blanks stays one argument.
namespace talvor {

struct ServerRunContext;

class AdmServer {
public:
    enum Type : int { kGeneric = 0, kTomcat = 1, kGlassFish = 2 };
    static constexpr int kDefaultPort = 8080;

    AdmServer() = default;
    AdmServer(const AdmServer&) = delete;
    AdmServer& operator=(const AdmServer&) = delete;
    virtual ~AdmServer();

    virtual int getServerType() const { return kGeneric; }
    // A new profile of the same kind with the home, port and both commands; the caller names it.
    virtual std::unique_ptr<AdmServer> clone() const;

    // The commands with their placeholders replaced; empty argv for the base kind.
    virtual CommandSpec getStartupCommandExpanded() const { return {}; }
    virtual CommandSpec getShutdownCommandExpanded() const { return {}; }

    // Starts the server for a web project: Tomcat serves the folder (the web root) under the project's
    // name; GlassFish gets the archive NAME.war of the folder (the output folder) deployed by a step
    // it queues. True when the start was handed on; false (with a line in the server pane) when it
    // cannot start. The base kind starts nothing.
    virtual bool start(const std::string& folder, const std::string& projectName, ServerRunContext& context);
    // The queued deploy step of the last start (GlassFish); the other kinds have none.
    virtual void deploy(ServerRunContext& context);

    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getHomePath() const { return homePath_; }
    void setHomePath(const std::string& home) { homePath_ = home; }
    int getPort() const { return port_; }
    void setPort(int port) { port_ = port; }
    const std::string& getStartupCommand() const { return cmdStartup_; }
    void setStartupCommand(const std::string& command) { cmdStartup_ = command; }
    const std::string& getShutdownCommand() const { return cmdShutdown_; }
    void setShutdownCommand(const std::string& command) { cmdShutdown_ = command; }
    bool isPreInstalled() const { return preInstalled_; }
    void setPreInstalled(bool preInstalled) { preInstalled_ = preInstalled; }
    bool isStarted() const { return started_; }
    void setStarted() { started_ = true; }
    void clearStarted() { started_ = false; }
    // The profile keeps the program it started (a shutdown command), to reap it later.
    void keepProcess(std::unique_ptr<platform::Process> process);

    const std::vector<std::unique_ptr<AdmClasspath>>& getClasspathEntries() const {
        return entries_.entries();
    }
    ClasspathEntryList& classpath() { return entries_; }
    void addClasspathEntry(const std::string& path) { entries_.add(path); }
    void clearClasspathEntries() { entries_.clear(); }
    AdmClasspath* findClasspathEntry(const std::string& path) const { return entries_.find(path); }
    std::vector<std::string> getResolvedClasspath() const { return entries_.resolved(homePath_); }

    // Same name, home, commands (exact) and port.
    bool equals(const AdmServer& other) const;

    // The "server" element of the settings file (never the administrator's credentials).
    TiXmlElement toXml() const;

protected:
    // The command text split into arguments, each with every placeholder of the kind replaced.
    CommandSpec expand(const std::string& command) const;
    virtual std::string replacePlaceholders(const std::string& argument) const;
    void copyCommonFields(AdmServer& copy) const;

private:
    std::string name_;
    std::string homePath_;
    int port_ = kDefaultPort;
    std::string cmdStartup_;
    std::string cmdShutdown_;
    bool preInstalled_ = false;
    bool started_ = false;
    std::vector<std::unique_ptr<platform::Process>> processes_;
    ClasspathEntryList entries_;
};

} // namespace talvor
