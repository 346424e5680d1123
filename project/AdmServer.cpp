/*
 * Keeps what the server kinds share: the fields, the process list, the XML element and the
 * expansion of commands. Expansion is split between expand, which cuts the text and fills the
 * spec, and the virtual replacePlaceholders, where a kind adds its own placeholders. On its own
 * this kind starts and deploys nothing.
 */
#include "project/AdmServer.h"

#include "core/ProcessHelpers.h"
#include "platform/Process.h"
#include "project/ModelPaths.h"
#include "project/ServerRunContext.h"

namespace talvor {

namespace {
constexpr std::size_t kMaxCommandArguments = 4096;
}

AdmServer::~AdmServer() = default;

// The process must not be null, since the next call asks it whether it runs. Ended programs are
// let go only on such a call.
void AdmServer::keepProcess(std::unique_ptr<platform::Process> process) {
    // Programs that ended are reaped and let go; the others stay with the profile.
    std::erase_if(processes_, [](const auto& held) { return !held->isRunning(); });
    processes_.push_back(std::move(process));
}

std::unique_ptr<AdmServer> AdmServer::clone() const {
    auto copy = std::make_unique<AdmServer>();
    copyCommonFields(*copy);
    return copy;
}

// The name, flags, processes and class-path entries stay behind, so a clone begins unnamed and not
// started.
void AdmServer::copyCommonFields(AdmServer& copy) const {
    copy.homePath_ = homePath_;
    copy.port_ = port_;
    copy.cmdStartup_ = cmdStartup_;
    copy.cmdShutdown_ = cmdShutdown_;
}

bool AdmServer::start(const std::string&, const std::string&, ServerRunContext&) {
    return false;
}

void AdmServer::deploy(ServerRunContext&) {}

bool AdmServer::equals(const AdmServer& other) const {
    return name_ == other.name_ && homePath_ == other.homePath_ && cmdStartup_ == other.cmdStartup_ &&
           cmdShutdown_ == other.cmdShutdown_ && port_ == other.port_;
}

TiXmlElement AdmServer::toXml() const {
    TiXmlElement element("server");
    element.SetAttribute("type", getServerType());
    element.SetAttribute("name", name_);
    element.SetAttribute("homepath", homePath_);
    element.SetAttribute("port", port_);
    element.SetAttribute("cmdStartup", cmdStartup_);
    element.SetAttribute("cmdShutdown", cmdShutdown_);
    entries_.writeTo(element);
    return element;
}

CommandSpec AdmServer::expand(const std::string& command) const {
    CommandSpec spec;
    // With home "/opt/my server", the text "[$HOME]/bin/run start" gives two arguments, "/opt/my
    // server/bin/run" and "start".
    for (const std::string& argument : splitCommandLine(command, kMaxCommandArguments))
        spec.argv.push_back(replacePlaceholders(argument));
    spec.workingFolder = homePath_;
    // Comes last, as the text is built from the finished spec.
    spec.display = spec.quotedForDisplay();
    return spec;
}

std::string AdmServer::replacePlaceholders(const std::string& argument) const {
    return replaceEvery(argument, "[$HOME]", homePath_);
}

} // namespace talvor
