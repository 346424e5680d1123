/*
 * Shows the workspace settings as check boxes and two lists of save intervals. The page edits
 * values_, a copy taken from the settings, which showValues writes to the controls and
 * readControls fills from them. An interval is kept as its position in the list, not as a length
 * of time.
 */
#include "dialogs/wx/DlgOptionsWorkspace.h"

#include "core/ResourceStrings.h"
#include "resources/StringTable.h"

#include <wx/stattext.h>

namespace talvor {

namespace {

// Both lists get the same texts in the order intervalTexts gives them. That order matters, because
// the row number is what gets stored: moving an entry would change the meaning of saved settings.
wxChoice* intervalList(wxWindow* parent, int id) {
    auto* list = new wxChoice(parent, id);
    for (const std::string& text : WorkspaceOptions::intervalTexts())
        list->Append(wxString::FromUTF8(text));
    return list;
}

// Guards against a stored index the list does not have. With 4 entries, 0 to 3 select a row, while
// -1 or 4 leave the list with none selected.
void selectIndex(wxChoice* list, int index) {
    list->SetSelection(index >= 0 && index < static_cast<int>(list->GetCount()) ? index : wxNOT_FOUND);
}

} // namespace

DlgOptionsWorkspace::DlgOptionsWorkspace(wxWindow* parent, const CGlobalSetting& settings)
    : DlgOptionsBase(parent, loadResourceString(resources::IDS_TREE_WORKSPACE)),
      values_(WorkspaceOptions::fromSettings(settings)) {
    setHelpTopic("OptionWorkspace.html");
    saveBeforeExit_ = new wxCheckBox(this, 258, "Save before exit");
    promptForBuild_ = new wxCheckBox(this, 284, "Prompt for rebuild");
    externalFiles_ = new wxCheckBox(this, 1206, "Show external files");
    lastFiles_ = new wxCheckBox(this, 1220, "Load last opened files and lines");
    compatibleFiles_ = new wxCheckBox(this, 1298, "Show compatible files only");
    auto* workspaceLabel = new wxStaticText(this, 298, "Save workspace interval");
    auto* documentLabel = new wxStaticText(this, 1202, "Save opened documents interval");
    workspaceInterval_ = intervalList(this, 1204);
    documentInterval_ = intervalList(this, 1205);

    placeControlDlu(saveBeforeExit_, 4, 4, 200, 10, 3);
    placeControlDlu(promptForBuild_, 4, 18, 200, 10, 3);
    placeControlDlu(externalFiles_, 4, 32, 200, 10, 3);
    placeControlDlu(lastFiles_, 4, 46, 200, 10, 3);
    placeControlDlu(compatibleFiles_, 4, 60, 200, 10, 3);
    placeControlDlu(workspaceLabel, 4, 80, 120, 10, 3);
    placeControlDlu(workspaceInterval_, 128, 78, 80, 14, 3);
    placeControlDlu(documentLabel, 4, 98, 120, 10, 3);
    placeControlDlu(documentInterval_, 128, 96, 80, 14, 3);
    // Needs both interval lists filled, because selectIndex checks against their number of
    // entries.
    showValues();
}

void DlgOptionsWorkspace::readControls() {
    values_.saveBeforeExit = saveBeforeExit_->GetValue();
    values_.promptForBuild = promptForBuild_->GetValue();
    values_.showExternalFiles = externalFiles_->GetValue();
    values_.loadLastOpenFiles = lastFiles_->GetValue();
    values_.showCompatibleFiles = compatibleFiles_->GetValue();
    // Gives wxNOT_FOUND, which is -1, when no entry is selected; selectIndex shows that value as
    // no selection again.
    values_.saveWorkspaceInterval = workspaceInterval_->GetSelection();
    values_.saveDocumentInterval = documentInterval_->GetSelection();
}

void DlgOptionsWorkspace::showValues() {
    saveBeforeExit_->SetValue(values_.saveBeforeExit);
    promptForBuild_->SetValue(values_.promptForBuild);
    externalFiles_->SetValue(values_.showExternalFiles);
    lastFiles_->SetValue(values_.loadLastOpenFiles);
    compatibleFiles_->SetValue(values_.showCompatibleFiles);
    selectIndex(workspaceInterval_, values_.saveWorkspaceInterval);
    selectIndex(documentInterval_, values_.saveDocumentInterval);
}

} // namespace talvor
