/*
 * Runs a GlassFish domain through asadmin: sets the default commands, adds the domain placeholder
 * to the base's expansion, and puts the administrator's name and password into the environment of
 * both commands.
 */
#include "project/AdmServerGF.h"

#include "project/ModelPaths.h"

namespace talvor {

AdmServerGF::AdmServerGF(const std::string& adminPassword) : adminPassword_(adminPassword) {
    setStartupCommand("[$HOME]/bin/asadmin start-domain [$DOMAIN]");
    setShutdownCommand("[$HOME]/bin/asadmin stop-domain [$DOMAIN]");
}

std::unique_ptr<AdmServer> AdmServerGF::clone() const {
    auto copy = std::make_unique<AdmServerGF>(adminPassword_);
    // Overwrites the default commands the constructor has just set with this profile's own.
    copyCommonFields(*copy);
    copy->adminUser_ = adminUser_;
    return copy;
}

std::string AdmServerGF::replacePlaceholders(const std::string& argument) const {
    return replaceEvery(AdmServer::replacePlaceholders(argument), "[$DOMAIN]", domain_);
}

// The credentials travel in the environment overlay, so they are not added to the arguments or to
// the display text, which expand has already built.
CommandSpec AdmServerGF::withCredentials(CommandSpec spec) const {
    spec.envOverlay["AS_ADMIN_USER"] = adminUser_;
    spec.envOverlay["AS_ADMIN_PASSWORD"] = adminPassword_;
    return spec;
}

CommandSpec AdmServerGF::getStartupCommandExpanded() const {
    return withCredentials(expand(getStartupCommand()));
}

CommandSpec AdmServerGF::getShutdownCommandExpanded() const {
    return withCredentials(expand(getShutdownCommand()));
}

} // namespace talvor
