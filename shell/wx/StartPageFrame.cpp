#include "shell/wx/StartPageFrame.h"

#include "core/ResourceStrings.h"
#include "resources/CommandId.h"
#include "resources/StringTable.h"
#include "shell/wx/CBrowserFrm.h"
#include "ui/CommandIds.h"
#include "ui/wx/LinkHtmlWindow.h"

#include <wx/filesys.h>
#include <wx/html/htmlwin.h>
#include <wx/imaggif.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace talvor {

namespace {

const int kRefreshId = windowIdOfCommand(resources::kCmdRefreshPage);

// The page's links run commands, from a click or from the keyboard; a mouse drag selects nothing.
class StartPageHtml : public LinkHtmlWindow {
public:
    StartPageHtml(wxWindow* parent, StartPageFrame& frame) : LinkHtmlWindow(parent), frame_(frame) {
        Bind(wxEVT_MOTION, [](wxMouseEvent& event) {
            if (!event.Dragging())
                event.Skip();
        });
    }
    void OnLinkClicked(const wxHtmlLinkInfo& link) override {
        frame_.linkClicked(link.GetHref().utf8_string());
    }
    // A recent entry's full path, which its shown name may leave out.
    wxString describeLink(const wxString& href) const override {
        return wxString::FromUTF8(StartPage::parseStartPageCommand(href.utf8_string()).argument);
    }
    // The page is handed over as text: read as a file, a type lookup could take it for plain text
    // and show its source. Its images are found beside the file.
    bool showFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return false;
        const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        m_FS->ChangePathTo(wxString::FromUTF8(path), false);
        return SetPage(wxString::FromUTF8(page));
    }

private:
    StartPageFrame& frame_;
};

} // namespace

StartPageFrame::StartPageFrame(wxDocument* document, wxView* view, wxAuiMDIParentFrame* parent,
                               Generator generate, CommandRunner run)
    : DocumentChildFrame(document, view, parent, "Start Page"), generate_(std::move(generate)),
      run_(std::move(run)) {
    // The page's pictures are GIF files.
    if (wxImage::FindHandler(wxBITMAP_TYPE_GIF) == nullptr)
        wxImage::AddHandler(new wxGIFHandler);
    html_ = new StartPageHtml(this, *this);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(html_, 1, wxEXPAND);
    SetSizer(column);
    html_->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) {
        wxMenu menu;
        menu.Append(kRefreshId, wxString::FromUTF8(loadResourceString(resources::IDS_REFRESH_33426)));
        // From the keyboard (no position): below the focused link, else at the page's corner; never
        // wherever the pointer happens to rest.
        wxPoint at = event.GetPosition();
        if (at == wxDefaultPosition) {
            const int link = html_->focusedLink();
            at = link >= 0 ? html_->links()[static_cast<std::size_t>(link)].rect.GetBottomLeft()
                           : wxPoint(0, 0);
        } else {
            at = html_->ScreenToClient(at);
        }
        html_->PopupMenu(&menu, at);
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
    static_cast<StartPageHtml*>(html_)->showFile(path_);
}

void StartPageFrame::refreshPage() {
    if (path_.empty() || !generate_ || !generate_(path_))
        return;
    // The link that had the keys keeps them on the new page, found by where it leads.
    const int focused = html_->focusedLink();
    const wxString href = focused >= 0 ? html_->links()[static_cast<std::size_t>(focused)].href : wxString();
    static_cast<StartPageHtml*>(html_)->showFile(path_);
    if (href.empty())
        return;
    const std::vector<LinkHtmlWindow::Link> links = html_->links();
    for (std::size_t i = 0; i < links.size(); ++i)
        if (links[i].href == href)
            html_->focusLink(static_cast<int>(i));
}

void StartPageFrame::linkClicked(const std::string& address) {
    const StartPageCommand command = StartPage::parseStartPageCommand(address);
    if (command.kind == StartPageCommand::Kind::None || !run_)
        return;
    run_(command);
    // The start-up option pair is drawn as checks: shown again, they read the setting just made.
    if (command.kind == StartPageCommand::Kind::ShowStartUpPage ||
        command.kind == StartPageCommand::Kind::DoNotShowStartUpPage)
        refreshPage();
}

} // namespace talvor
