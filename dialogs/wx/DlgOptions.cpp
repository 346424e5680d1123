/*
 * Builds one page for each entry of the options page tree and moves the pages' values through a
 * single save. pages_ and items_ are filled in entry order, so one index names the same entry,
 * page and tree item everywhere. OK and Apply both go through saveOptions, which reads the
 * controls, runs the save, and then updates the open windows and the pages. OK closes the dialog
 * only when that returns true.
 */
#include "dialogs/wx/DlgOptions.h"

#include "core/ResourceStrings.h"
#include "dialogs/OptionsPageTree.h"
#include "dialogs/wx/DlgOptionsAnt.h"
#include "dialogs/wx/DlgOptionsEditor.h"
#include "dialogs/wx/DlgOptionsEditorKeyword.h"
#include "dialogs/wx/DlgOptionsEditorSyntax.h"
#include "dialogs/wx/DlgOptionsFileAssociation.h"
#include "dialogs/wx/DlgOptionsGeneral.h"
#include "dialogs/wx/DlgOptionsWorkspace.h"
#include "resources/StringTable.h"

namespace talvor {

// The pages are created with plain new and belong to their wx parent window, so pages_ holds
// pointers that are not deleted here.
DlgOptions::DlgOptions(wxWindow* parent, Services services)
    : DlgWizard2(parent, wxString::FromUTF8(loadResourceString(resources::IDS_OPTIONS_CAPTION))),
      services_(std::move(services)) {
    setHelpTopic("OptionsSettings.html");
    const std::vector<OptionsPageEntry> entries = OptionsPageTree::entries();
    const CGlobalSetting& settings = services_.settings;
    for (const OptionsPageEntry& entry : entries) {
        DlgOptionsBase* page = nullptr;
        // Each kind needs its own case, because page is used right after the switch.
        switch (entry.kind) {
        case OptionsPageKind::General:
            page = new DlgOptionsGeneral(pageParent(), settings);
            break;
        case OptionsPageKind::FileAssociation:
            page = new DlgOptionsFileAssociation(pageParent(), services_.fileTypes, services_.desktop);
            break;
        case OptionsPageKind::Editor:
            page = new DlgOptionsEditor(pageParent(), settings);
            break;
        case OptionsPageKind::Syntax:
            page = new DlgOptionsEditorSyntax(pageParent(), settings);
            break;
        case OptionsPageKind::Keyword:
            page = new DlgOptionsEditorKeyword(pageParent(), settings, entry.label, entry.languageKey,
                                               entry.shared);
            break;
        case OptionsPageKind::Workspace:
            page = new DlgOptionsWorkspace(pageParent(), settings);
            break;
        case OptionsPageKind::Ant:
            page = new DlgOptionsAnt(pageParent(), settings, services_.ui);
            break;
        }
        page->setCaption(wxString::FromUTF8(entry.label));
        pages_.push_back(page);
        // A parent is given as an index into the entries already added, so it must come before its
        // children; a negative parent passes an invalid item id instead.
        items_.push_back(addPage(page, entry.parent >= 0 ? items_[static_cast<std::size_t>(entry.parent)]
                                                         : wxTreeItemId()));
    }
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { onOk(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { onCancel(); }, wxID_CANCEL);
    // Closing the window takes the same way out as Cancel, so the pages get their cancelPage call
    // here too.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { onCancel(); });
    pageTree()->SelectItem(items_.front());
    onPageSelected();
}

bool DlgOptions::selectPage(const std::string& text) {
    // A negative index means no page matches, and the selection stays as it was.
    const int index = OptionsPageTree::find(OptionsPageTree::entries(), text);
    if (index < 0)
        return false;
    pageTree()->SelectItem(items_[static_cast<std::size_t>(index)]);
    onPageSelected();
    return true;
}

void DlgOptions::onPageSelected() {
    wxTreeItemId item = pageTree()->GetSelection();
    if (!item.IsOk())
        return;
    showPage(selectedPage());
    wxString title;
    // Walks from the selected item up to the root, which is left out, putting each parent in
    // front: "Java" becomes "Keyword > Java", then "Editor > Keyword > Java".
    for (wxTreeItemId at = item; at.IsOk() && at != pageTree()->GetRootItem();
         at = pageTree()->GetItemParent(at))
        title = title.empty() ? pageTree()->GetItemText(at) : pageTree()->GetItemText(at) + " > " + title;
    titleText()->SetLabel(title);
}

bool DlgOptions::saveOptions() {
    std::vector<OptionsPageValues*> values;
    // Every record is filled before the save starts, in the order of pages_, so that refusingPage
    // can be used as an index into pages_.
    for (DlgOptionsBase* page : pages_) {
        page->readControls();
        values.push_back(&page->values());
    }
    lastResult_ = OptionsSave::run(values, services_.settings);
    if (lastResult_.outcome == OptionsSaveResult::Outcome::Refused) {
        // The tree keeps its selection; the refusing page is shown with its message.
        showPage(pages_[static_cast<std::size_t>(lastResult_.refusingPage)]);
        services_.prompter.inform(lastResult_.message, PromptIcon::Error);
        return false;
    }
    // Reached after a failed write as well, since only a refusal returns earlier; the callback may
    // be empty.
    if (services_.applyLive)
        services_.applyLive(lastResult_.changes);
    for (DlgOptionsBase* page : pages_)
        page->afterSave();
    // Each failed association gets its own message, but none of them changes the return value.
    if (auto* associations = page<DlgOptionsFileAssociation>())
        for (const std::string& failure : associations->associations().failures())
            services_.prompter.inform(failure, PromptIcon::Error);
    // Tested last, so the windows and pages have already been updated when false keeps the dialog
    // open.
    if (lastResult_.outcome == OptionsSaveResult::Outcome::WriteFailed) {
        services_.prompter.inform(lastResult_.message, PromptIcon::Error);
        return false;
    }
    return true;
}

void DlgOptions::apply() {
    saveOptions();
}

void DlgOptions::onOk() {
    if (saveOptions())
        endDialog(wxID_OK);
}

void DlgOptions::onCancel() {
    for (DlgOptionsBase* page : pages_)
        page->cancelPage();
    endDialog(wxID_CANCEL);
}

} // namespace talvor
