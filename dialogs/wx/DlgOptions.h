#pragma once

#include "dialogs/OptionsSave.h"
#include "dialogs/wx/DlgOptionsBase.h"
#include "platform/UiPoster.h"
#include "project/model/AdmFileTypes.h"
#include "project/model/DesktopIntegration.h"
#include "project/model/UserPrompter.h"
#include "ui/wx/DlgWizard2.h"

#include <functional>
#include <string>
#include <vector>

// The Options dialog: a tree of thirteen pages (General, File Association, Editor with Syntax and
// the keyword pages, Workspace, Ant). OK and Apply check every page, write the "options" element
// once and hand what changed to the open windows; a page that refuses is shown with its message
// and nothing is applied. Cancel keeps what an earlier Apply saved.
namespace talvor {

class DlgOptions : public DlgWizard2 {
public:
    struct Services {
        CGlobalSetting& settings;
        AdmFileTypes& fileTypes;
        DesktopIntegration& desktop;
        platform::UiPoster& ui;
        UserPrompter& prompter;
        // The open windows follow the OptionsChange bits of an applied save.
        std::function<void(unsigned changes)> applyLive;
    };

    DlgOptions(wxWindow* parent, Services services);

    // Checks, applies and writes; false when a page refused or the file could not be written.
    bool saveOptions();
    void apply() override;
    void onPageSelected() override;
    // Selects the page whose label or title is the text ("Syntax", "Editor > Keyword > Java").
    bool selectPage(const std::string& text);

    const std::vector<DlgOptionsBase*>& optionPages() const { return pages_; }
    template <typename Page>
    Page* page() const {
        for (DlgOptionsBase* each : pages_)
            if (auto* match = dynamic_cast<Page*>(each))
                return match;
        return nullptr;
    }
    // The last save's outcome.
    const OptionsSaveResult& lastResult() const { return lastResult_; }

private:
    void onOk();
    void onCancel();

    Services services_;
    std::vector<DlgOptionsBase*> pages_;
    std::vector<wxTreeItemId> items_;
    OptionsSaveResult lastResult_;
};

} // namespace talvor
