#pragma once

#include "project/build/CommandSpec.h"
#include "project/model/ProfileHome.h"
#include "project/output/OutputSink.h"
#include "project/servers/ServerRunContext.h"

#include <tinyxml.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A web-server profile: an installed application server that web projects deploy to. Commands keep
// their placeholders ("[$HOME]", and "[$DOMAIN]" for GlassFish) and are expanded into argument vectors:
// split first, then replaced inside each argument, so a home with blanks stays one argument.
namespace talvor {

class AdmServer : public ProfileHome {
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

    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int getPort() const { return port_; }
    void setPort(int port) { port_ = port; }
    const std::string& getStartupCommand() const { return cmdStartup_; }
    void setStartupCommand(const std::string& command) { cmdStartup_ = command; }
    const std::string& getShutdownCommand() const { return cmdShutdown_; }
    void setShutdownCommand(const std::string& command) { cmdShutdown_ = command; }
    bool isPreInstalled() const { return preInstalled_; }
    void setPreInstalled(bool preInstalled) { preInstalled_ = preInstalled; }
    bool isStarted() const { return started_ != 0; }
    void setStarted();
    void clearStarted() { started_ = 0; }
    // Larger for a later start: the server pane runs the last profile started (0: not started).
    std::uint64_t startOrder() const { return started_; }

    // Starts the server for a web project's run in the server pane; the folder is what the kind
    // serves from (Tomcat: the web root; GlassFish: the folder of the web archive). True when the
    // start command was handed to the pane. The base kind has nothing to start.
    virtual bool start(const std::string& folder, const std::string& projectName, ServerRunContext& run);
    // Runs the deploy the last start prepared; only GlassFish deploys.
    virtual void deploy(ServerRunContext& run) { (void)run; }
    // Appends the step that tells the active web project its server is ready.
    void queueServerReady(ServerRunContext& run) const;

    // Same name, home, commands (exact) and port.
    bool equals(const AdmServer& other) const;

    // The "server" element of the settings file (never the administrator's credentials).
    TiXmlElement toXml() const;

protected:
    // Whether the name may become part of the server's files and addresses; a line says why not.
    static bool acceptsProjectName(ServerRunContext& run, const std::string& projectName);
    // The expanded start command with the run's JAVA_HOME. Nothing when its program is no existing
    // file: the server pane is then cleared as for a start and gets the line instead.
    std::optional<CommandSpec> startCommandFor(ServerRunContext& run, const std::string& missingLine,
                                               TextKind missingKind) const;
    // Ends the server pane's tool; once it has ended, the pane is emptied and gets the start line,
    // then the command starts, or, without one, the error line follows. The UI never waits.
    static void startInServerPane(ServerRunContext& run, std::optional<CommandSpec> command,
                                  const std::string& errorLine, TextKind errorKind);
    // The command text split into arguments, each with every placeholder of the kind replaced.
    CommandSpec expand(const std::string& command) const;
    virtual std::string replacePlaceholders(const std::string& argument) const;
    void copyCommonFields(AdmServer& copy) const;

private:
    std::string name_;
    int port_ = kDefaultPort;
    std::string cmdStartup_;
    std::string cmdShutdown_;
    bool preInstalled_ = false;
    std::uint64_t started_ = 0;
};

} // namespace talvor
