#pragma once

#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/stattext.h>

#include <functional>
#include <vector>

// The progress shown while a project is released and its workers are waited for ("Closing
// Project..."): positions 1 to 100, each set only when it changes.
namespace talvor {

class DlgProgressBar : public wxDialog {
public:
    explicit DlgProgressBar(wxWindow* parent);

    void setMessage(const wxString& text);
    // Clamped to 1..100; a position equal to the last one set changes nothing.
    void setPosition(int position);
    // Shows the release's steps: before each step stillWaiting runs (waiting up to a step's time)
    // and false ends the stepping; 100 is set at the end.
    void runReleaseSteps(const std::function<bool()>& stillWaiting);

    // Every position set, in order (what the bar showed).
    const std::vector<int>& positionsSet() const { return positions_; }
    wxGauge* bar() const { return bar_; }

private:
    wxStaticText* message_;
    wxGauge* bar_;
    int last_ = 0;
    std::vector<int> positions_;
};

} // namespace talvor
