/*
 * Shows a message above a gauge and steps the gauge while a release is waited for, recording the
 * positions it passes.
 */
#include "ui/wx/DlgProgressBar.h"

#include "ui/ProgressPositions.h"
#include "ui/wx/BusyWindowPaint.h"

#include <wx/sizer.h>

#include <algorithm>

namespace talvor {

DlgProgressBar::DlgProgressBar(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxCAPTION) {
    message_ = new wxStaticText(this, 1413, "Shutting down TALVOR...");
    bar_ = new wxGauge(this, 264, 100, wxDefaultPosition, wxSize(FromDIP(280), -1));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(message_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(12));
    sizer->Add(bar_, 0, wxEXPAND | wxALL, FromDIP(12));
    SetSizerAndFit(sizer);
    CentreOnParent();
}

void DlgProgressBar::setMessage(const wxString& text) {
    message_->SetLabel(text);
}

void DlgProgressBar::setPosition(int position) {
    // last_ starts at 0, outside the clamped range, so the first call takes effect even for
    // position 1. A call with 130 sets 100, and a second one then changes nothing.
    position = std::clamp(position, 1, 100);
    if (position == last_)
        return;
    last_ = position;
    positions_.push_back(position);
    bar_->SetValue(position);
    BusyWindowPaint::update();
}

void DlgProgressBar::runReleaseSteps(const std::function<bool()>& stillWaiting) {
    std::vector<int> steps = releaseProgressSteps();
    for (int position : steps) {
        // 100 is left to the call after the loop, so the bar ends full whether the steps run out
        // or the waiting ends early.
        if (position == 100)
            break;
        if (!stillWaiting())
            break;
        setPosition(position);
    }
    setPosition(100);
}

} // namespace talvor
