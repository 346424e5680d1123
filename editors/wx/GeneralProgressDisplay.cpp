/*
 * Shows, updates and removes one progress window; calls that do not fit its state do nothing.
 */
#include "editors/wx/GeneralProgressDisplay.h"

#include "core/ResourceStrings.h"
#include "resources/StringTable.h"
#include "ui/wx/BusyWindowPaint.h"

namespace talvor {

void GeneralProgressDisplay::open() {
    if (dialog_ != nullptr)
        return;
    dialog_ = new DlgGeneralProgress(
        &owner_, wxString::FromUTF8(loadResourceString(resources::IDS_OCCURRENCE_MARKER_PROGRESS_BAR)));
    BusyWindowPaint::show(*dialog_);
}

void GeneralProgressDisplay::setPercent(int percent) {
    if (dialog_ == nullptr)
        return;
    dialog_->setPercent(percent);
    BusyWindowPaint::update();
}

void GeneralProgressDisplay::close() {
    if (dialog_ == nullptr)
        return;
    dialog_->Destroy();
    // wx frees the window after Destroy, so the pointer is dropped at once and open can make a new
    // one.
    dialog_ = nullptr;
}

} // namespace talvor
