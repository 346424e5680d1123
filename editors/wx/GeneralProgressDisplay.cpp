#include "editors/wx/GeneralProgressDisplay.h"

#include "core/ResourceStrings.h"
#include "resources/StringTable.h"

namespace talvor {

void GeneralProgressDisplay::open() {
    if (dialog_ != nullptr)
        return;
    dialog_ = new DlgGeneralProgress(
        &owner_, wxString::FromUTF8(loadResourceString(resources::IDS_OCCURRENCE_MARKER_PROGRESS_BAR)));
    dialog_->Show();
    dialog_->Update();
}

void GeneralProgressDisplay::setPercent(int percent) {
    if (dialog_ == nullptr)
        return;
    dialog_->setPercent(percent);
    dialog_->Update();
}

void GeneralProgressDisplay::close() {
    if (dialog_ == nullptr)
        return;
    dialog_->Destroy();
    dialog_ = nullptr;
}

} // namespace talvor
