#include "shell/wx/StartPageFrame.h"

#include "core/ResourceStrings.h"
#include "shell/wx/CBrowserFrm.h"
#include "ui/CommandIds.h"

#include <wx/filename.h>
#include <wx/html/htmlwin.h>
#include <wx/menu.h>
#include <wx/sizer.h>

namespace talvor {

namespace {

const int kRefreshId = windowIdOfCommand(33161);

// The page's links run commands; a mouse drag selects nothing.
class StartPageHtml : public wxHtmlWindow {
public:
    StartPageHtml(wxWindow* parent, StartPageFrame& frame) : wxHtmlWindow(parent), frame_(frame) {
        Bind(wxEVT_MOTION, [](wxMouseEvent& event) {
            if (!event.Dragging())
                event.Skip();
        });
    }
    void OnLinkClicked(const wxHtmlLinkInfo& link) override {
        frame_.linkClicked(link.GetHref().utf8_string());
    }

private:
    StartPageFrame& frame_;
};

} // namespace

StartPageFrame::StartPageFrame(wxDocument* document, wxView* view, wxAuiMDIParentFrame* parent,
                               Generator generate, CommandRunner run)
    : DocumentChildFrame(document, view, parent, "Start Page"), generate_(std::move(generate)),
      run_(std::move(run)) {
    html_ = new StartPageHtml(this, *this);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(html_, 1, wxEXPAND);
    SetSizer(column);
    html_->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) {
        wxMenu menu;
        menu.Append(kRefreshId, wxString::FromUTF8(loadResourceString(33426)));
        html_->PopupMenu(&menu);
    });
    html_->Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { refreshPage(); }, kRefreshId);
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (!CBrowserFrm::handleKey(*this, event.GetKeyCode(), event.GetModifiers()))
            event.Skip();
    });
    GetParent()->Layout();
    Layout();
}

void StartPageFrame::showPage(const std::string& path) {
    path_ = path;
    html_->LoadFile(wxFileName(wxString::FromUTF8(path_)));
}

void StartPageFrame::refreshPage() {
    if (!path_.empty() && generate_ && generate_(path_))
        html_->LoadFile(wxFileName(wxString::FromUTF8(path_)));
}

void StartPageFrame::linkClicked(const std::string& address) {
    const StartPageCommand command = StartPage::parseStartPageCommand(address);
    if (command.kind != StartPageCommand::Kind::None && run_)
        run_(command);
}

} // namespace talvor
