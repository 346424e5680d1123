#pragma once

#include <wx/html/htmlwin.h>

#include <vector>

// An HTML view whose links are reached without a mouse: Tab and Shift+Tab move from link to link,
// and on past the last (or the first) to the window's next stop; reached by the keys, the first (or
// the last) link has them. Enter or Space follows the link that has the focus, drawn framed in the
// link colour. A click puts the keyboard focus where it lands: on the link under the mouse, or on the
// page with no link focused. The links are also what its accessible object lists, each with its text
// and place; a new page or added text tells the listening tools that the list changed.
namespace talvor {

class LinkHtmlWindow : public wxHtmlWindow {
public:
    struct Link {
        wxString text; // as shown, its words joined by single spaces
        wxString href;
        wxString description; // what describeLink() says of it
        wxRect rect;          // in client coordinates (scrolled), the union of its words
    };

    explicit LinkHtmlWindow(wxWindow* parent);

    // A new page has no focused link. A page loaded (LoadPage) is set through this too.
    bool SetPage(const wxString& source) override;
    // Hides the toolkit's own, which is not virtual: appended text may hold links.
    bool AppendToPage(const wxString& source);

    // The links of the page shown, in reading order; the words of one <a> are one link.
    std::vector<Link> links() const;
    // The link that has the focus, or -1.
    int focusedLink() const;
    // The link drawn at a point in client coordinates, or -1.
    int linkAt(const wxPoint& point) const;
    // Gives the focus to a link (scrolled into view); -1 takes it away.
    void focusLink(int index);
    // Follows a link as a click on it does, once the current event is over (what it opens may
    // close this window).
    void activateLink(int index);

protected:
    // More than a link's text says, for assistive tools (the full path behind a shortened name);
    // nothing by default.
    virtual wxString describeLink(const wxString& href) const {
        (void)href;
        return {};
    }

private:
    void onKey(wxKeyEvent& event);
    void onLeftDown(wxMouseEvent& event);
    // After the page's links changed: none has the focus, and the tools hear of the new list.
    void linksReplaced();
    void onPaint(wxPaintEvent& event);
    // The first word cell of each link.
    std::vector<const wxHtmlCell*> linkCells() const;

    int focused_ = -1;
    // The page is taking the focus from a click, which chooses the link itself.
    bool clicked_ = false;
};

} // namespace talvor
