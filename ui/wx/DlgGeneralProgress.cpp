/*
 * Holds one gauge in a small window centred on its parent and turns a percentage into a position
 * within the gauge's range.
 */
#include "ui/wx/DlgGeneralProgress.h"

#include "ui/ProgressPositions.h"

#include <wx/sizer.h>

namespace talvor {

// The style has a caption but no close box.
DlgGeneralProgress::DlgGeneralProgress(wxWindow* parent, const wxString& caption)
    : wxDialog(parent, 183, caption, wxDefaultPosition, wxDefaultSize, wxCAPTION) {
    bar_ = new wxGauge(this, 265, 100, wxDefaultPosition, wxSize(FromDIP(280), -1));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(bar_, 0, wxEXPAND | wxALL, FromDIP(12));
    SetSizerAndFit(sizer);
    CentreOnParent();
}

void DlgGeneralProgress::setPercent(int percent) {
    bar_->SetValue(progressPosition(0, bar_->GetRange(), percent));
}

} // namespace talvor
