#include "ui/wx/LinkHtmlWindow.h"

#include "ui/wx/AccessibleWindows.h"

#include <wx/dcclient.h>
#include <wx/html/htmlcell.h>
#include <wx/html/winpars.h>
#include <wx/utils.h>

#include <functional>

namespace talvor {

namespace {

// The terminal cells of the page in reading order.
void walkTerminals(const wxHtmlCell* cell, const std::function<void(const wxHtmlCell&)>& visit) {
    for (; cell != nullptr; cell = cell->GetNext()) {
        if (cell->IsTerminalCell())
            visit(*cell);
        else
            walkTerminals(cell->GetFirstChild(), visit);
    }
}

struct FoundLink {
    const wxHtmlCell* first = nullptr;
    wxString href;
    wxString text;
    wxRect rect;               // in page coordinates
    std::vector<wxRect> words; // the same, of each word
};

// Runs of word cells carrying the same link; a cell without one ends the run.
std::vector<FoundLink> findLinks(const wxHtmlContainerCell* page) {
    std::vector<FoundLink> found;
    bool open = false;
    wxRect last;
    walkTerminals(page, [&](const wxHtmlCell& cell) {
        const wxHtmlLinkInfo* link = cell.GetLink();
        if (link == nullptr) {
            open = false;
            return;
        }
        const wxPoint at = cell.GetAbsPos();
        const wxRect rect(at.x, at.y, cell.GetWidth(), cell.GetHeight());
        const wxString word = cell.ConvertToText(nullptr);
        if (!open || found.back().href != link->GetHref()) {
            found.push_back({&cell, link->GetHref(), word, rect, {rect}});
        } else {
            found.back().words.push_back(rect);
            // Words apart on the line, or on another line, read with a space between.
            if (rect.y != last.y || rect.x > last.GetRight() + 1)
                found.back().text += ' ';
            found.back().text += word;
            found.back().rect.Union(rect);
        }
        open = true;
        last = rect;
    });
    for (FoundLink& link : found) {
        wxString text;
        bool space = false;
        for (const wxUniChar c : link.text) {
            if (wxIsspace(c)) {
                space = !text.empty();
                continue;
            }
            if (space)
                text += ' ';
            space = false;
            text += c;
        }
        link.text = text;
    }
    return found;
}

} // namespace

LinkHtmlWindow::LinkHtmlWindow(wxWindow* parent) : wxHtmlWindow(parent) {
    Bind(wxEVT_KEY_DOWN, &LinkHtmlWindow::onKey, this);
    Bind(wxEVT_PAINT, &LinkHtmlWindow::onPaint, this);
    Bind(wxEVT_LEFT_DOWN, &LinkHtmlWindow::onLeftDown, this);
    // Reached by the keys (a click chooses the link under it), the page gives them to its first link,
    // by Shift+Tab to its last: the page itself is nothing a reader can read.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        const bool clicked = clicked_ || wxGetMouseState().LeftIsDown();
        clicked_ = false;
        const int count = static_cast<int>(linkCells().size());
        if (focused_ < 0 && count > 0 && !clicked)
            focusLink(wxGetKeyState(WXK_SHIFT) ? count - 1 : 0);
    });
    for (const auto type : {wxEVT_SET_FOCUS, wxEVT_KILL_FOCUS})
        Bind(type, [this](wxFocusEvent& event) {
            if (event.GetEventType() == wxEVT_KILL_FOCUS)
                clicked_ = false;
            if (focused_ >= 0)
                Refresh();
            event.Skip();
        });
}

bool LinkHtmlWindow::SetPage(const wxString& source) {
    const bool done = wxHtmlWindow::SetPage(source);
    linksReplaced();
    return done;
}

bool LinkHtmlWindow::AppendToPage(const wxString& source) {
    const bool done = wxHtmlWindow::AppendToPage(source);
    // The focused link keeps its place: appended links come after it.
    AccessibleWindows::partsChanged(this);
    return done;
}

void LinkHtmlWindow::linksReplaced() {
    focused_ = -1;
    AccessibleWindows::partsChanged(this);
}

std::vector<LinkHtmlWindow::Link> LinkHtmlWindow::links() const {
    std::vector<Link> links;
    for (const FoundLink& found : findLinks(GetInternalRepresentation()))
        links.push_back({found.text, found.href, describeLink(found.href),
                         wxRect(CalcScrolledPosition(found.rect.GetPosition()), found.rect.GetSize())});
    return links;
}

std::vector<const wxHtmlCell*> LinkHtmlWindow::linkCells() const {
    std::vector<const wxHtmlCell*> cells;
    for (const FoundLink& found : findLinks(GetInternalRepresentation()))
        cells.push_back(found.first);
    return cells;
}

int LinkHtmlWindow::focusedLink() const {
    return focused_;
}

int LinkHtmlWindow::linkAt(const wxPoint& point) const {
    const wxPoint page = CalcUnscrolledPosition(point);
    const std::vector<FoundLink> found = findLinks(GetInternalRepresentation());
    for (std::size_t i = 0; i < found.size(); ++i)
        for (const wxRect& word : found[i].words)
            if (word.Contains(page))
                return static_cast<int>(i);
    return -1;
}

void LinkHtmlWindow::focusLink(int index) {
    const std::vector<Link> all = links();
    focused_ = index >= 0 && index < static_cast<int>(all.size()) ? index : -1;
    if (focused_ >= 0) {
        // Into view: scrolled by whole scroll units, the link's top first.
        const wxRect rect = all[static_cast<std::size_t>(focused_)].rect;
        const wxSize client = GetClientSize();
        if (rect.y < 0 || rect.GetBottom() >= client.y || rect.x < 0 || rect.GetRight() >= client.x) {
            int unitX = 1;
            int unitY = 1;
            GetScrollPixelsPerUnit(&unitX, &unitY);
            const wxPoint page = CalcUnscrolledPosition(rect.GetPosition());
            Scroll(unitX > 0 ? page.x / unitX : -1, unitY > 0 ? page.y / unitY : -1);
        }
    }
    Refresh();
    AccessibleWindows::focusMoved(this);
}

void LinkHtmlWindow::activateLink(int index) {
    const std::vector<const wxHtmlCell*> cells = linkCells();
    if (index < 0 || index >= static_cast<int>(cells.size()))
        return;
    wxHtmlLinkInfo link(*cells[static_cast<std::size_t>(index)]->GetLink());
    link.SetHtmlCell(nullptr);
    link.SetEvent(nullptr);
    CallAfter([this, link] { OnLinkClicked(link); });
}

void LinkHtmlWindow::onKey(wxKeyEvent& event) {
    const int modifiers = event.GetModifiers();
    const int count = static_cast<int>(linkCells().size());
    if (event.GetKeyCode() == WXK_TAB && (modifiers == wxMOD_NONE || modifiers == wxMOD_SHIFT)) {
        const bool back = modifiers == wxMOD_SHIFT;
        const int next = focused_ < 0 ? (back ? count - 1 : 0) : focused_ + (back ? -1 : 1);
        if (next >= 0 && next < count) {
            focusLink(next);
            return;
        }
        // Past the last link (or before the first) the keys go on to the window's next stop.
        focusLink(-1);
        Navigate(back ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
        return;
    }
    const bool enter = event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER ||
                       event.GetKeyCode() == WXK_SPACE;
    if (enter && modifiers == wxMOD_NONE && focused_ >= 0 && focused_ < count) {
        activateLink(focused_);
        return;
    }
    event.Skip();
}

void LinkHtmlWindow::onLeftDown(wxMouseEvent& event) {
    // Tab goes on from the link clicked, as it does from one reached by Tab; a click between links
    // leaves the page itself with the keys.
    const int link = linkAt(event.GetPosition());
    clicked_ = !HasFocus();
    focused_ = link;
    SetFocus();
    focusLink(link);
    event.Skip();
}

void LinkHtmlWindow::onPaint(wxPaintEvent& event) {
    wxHtmlWindow::OnPaint(event);
    if (focused_ < 0 || !HasFocus())
        return;
    const std::vector<Link> all = links();
    if (focused_ >= static_cast<int>(all.size()))
        return;
    // The frame in the page's link colour, around the words with a pixel to spare.
    wxPaintDC dc(this);
    dc.SetPen(wxPen(m_Parser->GetLinkColor(), 1, wxPENSTYLE_SOLID));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(all[static_cast<std::size_t>(focused_)].rect.Inflate(2, 1));
}

} // namespace talvor
