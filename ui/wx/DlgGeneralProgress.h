#pragma once

#include <wx/dialog.h>
#include <wx/gauge.h>

// The progress of a long editor run (replace all, mark all), shown modelessly by the view that runs
// it once the run has taken a while; the caller sets its caption and destroys it at the end.
namespace talvor {

class DlgGeneralProgress : public wxDialog {
public:
    explicit DlgGeneralProgress(wxWindow* parent, const wxString& caption = {});

    // Moves the bar to the percentage of its range (clamped to 0..100).
    void setPercent(int percent);
    wxGauge* bar() const { return bar_; }

private:
    wxGauge* bar_;
};

} // namespace talvor
