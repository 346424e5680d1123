/*
 * Saves the pages in separate passes over one list: check, build the element, apply, write. The
 * result carries the outcome, a message and the collected change bits.
 */
#include "dialogs/OptionsSave.h"

#include "core/ResourceStrings.h"
#include "project/files/ProjectXml.h"
#include "resources/StringTable.h"

namespace talvor {

TiXmlElement OptionsSave::buildElement(const std::vector<OptionsPageValues*>& pages) {
    TiXmlElement options("options");
    options.SetAttribute("version", getProjectFormatVersion());
    for (const OptionsPageValues* page : pages)
        page->appendTo(options);
    return options;
}

OptionsSaveResult OptionsSave::run(const std::vector<OptionsPageValues*>& pages, CGlobalSetting& settings) {
    OptionsSaveResult result;
    // The first refusal ends the run with changes still 0, so later pages are not even checked.
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (auto refusal = pages[i]->validate()) {
            result.outcome = OptionsSaveResult::Outcome::Refused;
            result.refusingPage = static_cast<int>(i);
            result.message = refusal->text();
            return result;
        }
    }
    const TiXmlElement options = buildElement(pages);
    for (OptionsPageValues* page : pages)
        result.changes |= page->applyTo(settings);
    std::string reason;
    // A failed write does not undo what the pages applied; changes keeps its bits so the windows
    // can still follow.
    if (!settings.saveElement(options, &reason)) {
        result.outcome = OptionsSaveResult::Outcome::WriteFailed;
        result.message =
            formatResourceString(resources::IDS_SETTINGS_NOT_WRITTEN, {settings.settingsPath(), reason});
    }
    return result;
}

} // namespace talvor
