/*
 * Stacks the package tree over a class outline in a splitter and, at idle time, hands the tree the
 * callback's project whenever it differs from the one last shown.
 */
#include "panes/wx/PanPackageFrame.h"

namespace talvor {

PanPackageFrame::PanPackageFrame(wxWindow* parent, DocumentHost* documents,
                                 std::function<AdmProject*()> activeProject, wxWindowID id)
    : wxSplitterWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxSP_LIVE_UPDATE | wxSP_3DSASH),
      activeProject_(std::move(activeProject)) {
    // Made first, since the package view takes a reference to it.
    outline_ = new PanOutlines(this, documents, true);
    packageView_ = new PanPackageView(this, *outline_);
    outline_->clear();
    SetMinimumPaneSize(40);
    SplitHorizontally(packageView_, outline_);
    SetSashGravity(0.5);
    if (activeProject_)
        Bind(wxEVT_IDLE, &PanPackageFrame::onIdle, this);
}

void PanPackageFrame::onIdle(wxIdleEvent& event) {
    event.Skip();
    AdmProject* active = activeProject_();
    // shownOnce_ lets a first answer of null through, which would otherwise equal the initial
    // shownProject_ and never reach the tree.
    if (shownOnce_ && active == shownProject_)
        return;
    showProject(active);
}

void PanPackageFrame::SetFocus() {
    packageView_->SetFocus();
}

void PanPackageFrame::showProject(AdmProject* project) {
    shownOnce_ = true;
    shownProject_ = project;
    packageView_->showProject(project);
}

} // namespace talvor
