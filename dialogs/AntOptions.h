#pragma once

#include "dialogs/OptionsPageValues.h"
#include "project/build/AntBuild.h"

#include <string>

// The Ant page's values: the Ant beside the program or a home of the user's, and the three flags.
// With "Default" chosen the element carries an empty home while the live setting keeps the text.
namespace talvor {

class AntOptions : public OptionsPageValues {
public:
    static AntOptions fromSettings(const CGlobalSetting& settings);

    void appendTo(TiXmlElement& options) const override;
    unsigned applyTo(CGlobalSetting& settings) override;
    // Default Ant, no home, all flags off.
    void restoreDefaults() override;

    // The launcher settings the version check uses.
    AntSettings antSettings() const;

    bool useDefaultAnt = true;
    std::string antHome;
    bool quiet = false;
    bool verbose = false;
    bool keepgoing = false;
};

} // namespace talvor
