#pragma once

#include "panes/wx/PanOutlines.h"
#include "panes/wx/PanPackageView.h"

#include <wx/splitter.h>

#include <functional>

// The package pane: the package tree above, the classes of the package clicked below. It shows the
// active project, which it asks for whenever the program is idle.
namespace talvor {

class PanPackageFrame : public wxSplitterWindow {
public:
    // activeProject: the project to show (may answer null); documents: where jumps open files.
    PanPackageFrame(wxWindow* parent, DocumentHost* documents, std::function<AdmProject*()> activeProject,
                    wxWindowID id = wxID_ANY);

    PanPackageView& packageView() { return *packageView_; }
    PanOutlines& outline() { return *outline_; }
    // The keys go to the package tree: the splitter itself is no place a person can use.
    void SetFocus() override;
    // Shows the project now (idle time shows the active one only when that changes again).
    void showProject(AdmProject* project);

private:
    void onIdle(wxIdleEvent& event);

    PanOutlines* outline_ = nullptr;
    PanPackageView* packageView_ = nullptr;
    std::function<AdmProject*()> activeProject_;
    AdmProject* shownProject_ = nullptr;
    bool shownOnce_ = false;
};

} // namespace talvor
