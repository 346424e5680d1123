#pragma once

#include "shell/wx/CBrowserView.h"

// The start page's view: the generated page in its window (StartPageFrame), whose links run their
// commands. Refresh writes the page afresh from the recent lists before showing it again.
namespace talvor {

class StartPageFrame;

class CSystemBrowserView : public CBrowserView {
public:
    bool OnCreate(wxDocument* doc, long flags) override;
    void openPage(const std::string& path) override;
    void refreshPage() override;

private:
    StartPageFrame* frame_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS(CSystemBrowserView);
};

} // namespace talvor
