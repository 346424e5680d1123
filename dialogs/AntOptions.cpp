/*
 * Carries the Ant page's values between the live settings, the options XML and the launcher
 * settings. Editing works on a separate copy taken from the live settings, which change only when
 * that copy is applied. The same copy can be written out as an Ant element or turned into the
 * settings for a version check.
 */
#include "dialogs/AntOptions.h"

#include "project/model/ModelPaths.h"

namespace talvor {

AntOptions AntOptions::fromSettings(const CGlobalSetting& settings) {
    AntOptions values;
    values.useDefaultAnt = settings.useDefaultAnt;
    // Spaces are trimmed only here; the methods that write antHome pass it on as it stands.
    values.antHome = trimmed(settings.getAntHome());
    values.quiet = settings.quiet;
    values.verbose = settings.verbose;
    values.keepgoing = settings.keepgoing;
    return values;
}

void AntOptions::appendTo(TiXmlElement& options) const {
    TiXmlElement ant("Ant");
    if (!useDefaultAnt) {
        ant.SetAttribute("useDefaultAnt", "0");
        ant.SetAttribute("antHome", antHome);
    } else {
        ant.SetAttribute("antHome", "");
        ant.SetAttribute("useDefaultAnt", "1");
    }
    ant.SetAttribute("quiet", quiet ? "1" : "0");
    ant.SetAttribute("verbose", verbose ? "1" : "0");
    ant.SetAttribute("keepgoing", keepgoing ? "1" : "0");
    // InsertEndChild stores a copy, so the local element may end with this method.
    options.InsertEndChild(ant);
}

unsigned AntOptions::applyTo(CGlobalSetting& settings) {
    settings.useDefaultAnt = useDefaultAnt;
    settings.antHome = antHome;
    settings.quiet = quiet;
    settings.verbose = verbose;
    settings.keepgoing = keepgoing;
    return kOptionsChangeNone;
}

void AntOptions::restoreDefaults() {
    useDefaultAnt = true;
    antHome.clear();
    quiet = verbose = keepgoing = false;
}

AntSettings AntOptions::antSettings() const {
    AntSettings settings;
    settings.useDefaultAnt = useDefaultAnt;
    settings.antHome = antHome;
    settings.quiet = quiet;
    settings.verbose = verbose;
    settings.keepGoing = keepgoing;
    return settings;
}

} // namespace talvor
