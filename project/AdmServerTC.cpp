/*
 * Fills a new Tomcat profile with defaults built from one home folder. The expanded start and stop
 * commands also carry CATALINA_HOME, read from the profile's home at each call, so a later change
 * of home reaches both.
 */
#include "project/AdmServerTC.h"

#include "core/PathUtils.h"

namespace talvor {

AdmServerTC::AdmServerTC(const std::string& defaultHome)
    : defaultHome_(defaultHome.empty() ? getModuleFolder() + "/tomcat" : defaultHome) {
    setHomePath(defaultHome_);
    setStartupCommand("[$HOME]/bin/startup.sh");
    setShutdownCommand("[$HOME]/bin/shutdown.sh");
    addClasspathEntry(defaultHome_ + "/lib/jsp-api.jar");
    addClasspathEntry(defaultHome_ + "/lib/servlet-api.jar");
}

std::unique_ptr<AdmServer> AdmServerTC::clone() const {
    auto copy = std::make_unique<AdmServerTC>(defaultHome_);
    // Must follow the construction, which has just set the default home and commands that the
    // copied fields replace.
    copyCommonFields(*copy);
    return copy;
}

CommandSpec AdmServerTC::getStartupCommandExpanded() const {
    CommandSpec spec = expand(getStartupCommand());
    spec.envOverlay["CATALINA_HOME"] = getHomePath();
    return spec;
}

CommandSpec AdmServerTC::getShutdownCommandExpanded() const {
    CommandSpec spec = expand(getShutdownCommand());
    spec.envOverlay["CATALINA_HOME"] = getHomePath();
    return spec;
}

} // namespace talvor
