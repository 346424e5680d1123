#pragma once

#include "dialogs/OptionsPageValues.h"

#include <string>
#include <vector>

// The save of the Options dialog: every page is checked first, then the "options" element is built
// in page order, every page applies its values, and the element replaces the file's "options"
// child in one write. A page that refuses stops it before anything changed.
namespace talvor {

struct OptionsSaveResult {
    enum class Outcome { Saved, Refused, WriteFailed };
    Outcome outcome = Outcome::Saved;
    int refusingPage = -1; // index of the page that refused
    std::string message;   // the refusal or the write failure, for the user
    unsigned changes = 0;  // OptionsChange bits of what the pages applied
};

class OptionsSave {
public:
    // The "options" element the pages write, with the format version.
    static TiXmlElement buildElement(const std::vector<OptionsPageValues*>& pages);
    static OptionsSaveResult run(const std::vector<OptionsPageValues*>& pages, CGlobalSetting& settings);
};

} // namespace talvor
