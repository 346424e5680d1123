/*
 * Drives live windows for the GUI tests and reads back what they show. Input goes in as a wx event
 * handed to the window's handlers or, for Tab, as a GDK event through GTK's own dispatch. settle
 * then lets the queued work run, and capture calls it before it reads the screen. The images go on
 * to countPixels and boundsOf, which share one scan. pressKey and typeChar do not settle, so a
 * test that looks at the screen next has to.
 */
#include "GuiTestSupport.h"

#include <wx/app.h>
#include <wx/event.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/stc/stc.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <gtk/gtk.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <functional>

namespace talvor {

namespace guitest {

void settle() {
    // GTK paints on its frame clock: keep the loop running until nothing was pending for a few
    // frames, longer while busy. Before the end, a round trip brings in whatever the server still
    // had to send back for what was asked of it.
    constexpr int kQuietMs = 40;
    wxLongLong quietSince = wxGetLocalTimeMillis();
    // The bound ends the wait for a window that never stops working: 200 rounds of 5 ms sleep make
    // at least a second, then settle returns anyway.
    for (int round = 0; round < 200; ++round) {
        wxTheApp->ProcessPendingEvents();
        bool busy = false;
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        if (loop != nullptr) {
            while (loop->Pending()) {
                loop->Dispatch();
                busy = true;
            }
        }
        // ProcessIdle stands first so that it runs even when busy is already true; the other way
        // round, || would skip it.
        busy = wxTheApp->ProcessIdle() || busy;
        wxYield();
        const wxLongLong now = wxGetLocalTimeMillis();
        if (busy) {
            quietSince = now;
        } else if (now - quietSince >= kQuietMs) {
            XSync(wxGetX11Display(), False);
            // Events that the round trip brought in keep the loop going, and dispatching them in
            // the next round restarts the quiet time.
            if (loop == nullptr || !loop->Pending())
                break;
        }
        wxMilliSleep(5);
    }
}

int paintsAtRest(wxStyledTextCtrl& editor) {
    editor.SetCaretPeriod(0); // a blinking caret paints, of course
    int paints = 0;
    const auto counted = [&paints](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    };
    editor.Bind(wxEVT_PAINT, counted);
    editor.Refresh();
    const wxLongLong until = wxGetLocalTimeMillis() + kRestMs;
    // One settle may return long before kRestMs is over, so it is repeated to catch paints that
    // come late.
    do
        settle();
    while (wxGetLocalTimeMillis() < until);
    // Unbind needs the same named functor that was bound. The handler refers to the local count,
    // so it must be gone before the return.
    editor.Unbind(wxEVT_PAINT, counted);
    return paints;
}

wxFrame* frameWithFileMenu(const char* title, int& opened) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, title, wxPoint(0, 0), wxSize(320, 200));
    auto* bar = new wxMenuBar;
    auto* file = new wxMenu;
    file->Append(wxID_EXIT, "Exit");
    bar->Append(file, "File");
    frame->SetMenuBar(bar);
    frame->Show();
    frame->Raise();
    settle();
    // Bound only after the frame has settled, so menu events from its start are not counted. The
    // handler keeps a reference to the caller's counter, which must outlive the frame.
    frame->Bind(wxEVT_MENU_OPEN, [&opened](wxMenuEvent& event) {
        ++opened;
        event.Skip();
    });
    return frame;
}

namespace {
// Counts the zero bits below a channel's mask: 0xff00 gives 8. A zero mask gives 0 instead of
// looping for ever.
int shiftOf(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}
} // namespace

// Read from the X server each time: a screen device context would hand back the first picture it
// took of the root window.
wxImage capture(wxWindow& window) {
    window.Update();
    settle();
    const wxSize size = window.GetClientSize();
    const wxPoint origin = window.ClientToScreen(wxPoint(0, 0));
    Display* display = wxGetX11Display();
    XSync(display, False);
    // Reads the root window, so popups lying over the client area are in the picture too. The
    // whole area must be on the screen, or the X server refuses the request.
    XImage* shot =
        XGetImage(display, DefaultRootWindow(display), origin.x, origin.y, static_cast<unsigned>(size.x),
                  static_cast<unsigned>(size.y), AllPlanes, ZPixmap);
    wxImage image(size.x, size.y);
    if (shot == nullptr)
        return image;
    const int red = shiftOf(shot->red_mask);
    const int green = shiftOf(shot->green_mask);
    const int blue = shiftOf(shot->blue_mask);
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            // Masking and shifting bring each channel down to a byte: with a red mask of 0xff0000,
            // pixel 0x336699 gives red 0x33.
            const unsigned long pixel = XGetPixel(shot, x, y);
            image.SetRGB(x, y, static_cast<unsigned char>((pixel & shot->red_mask) >> red),
                         static_cast<unsigned char>((pixel & shot->green_mask) >> green),
                         static_cast<unsigned char>((pixel & shot->blue_mask) >> blue));
        }
    }
    XDestroyImage(shot);
    return image;
}

std::string keepScreenshot(const wxImage& image, const std::string& name) {
    // The static initialiser registers the image handlers once per process, at the first
    // screenshot kept.
    static const bool handlers = [] {
        wxInitAllImageHandlers();
        return true;
    }();
    (void)handlers;
    const std::string path = std::string(TALVOR_GUI_OUTPUT_DIR) + "/" + name + ".png";
    image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
    return path;
}

namespace {
// Each channel is compared on its own, limits included: with tolerance 8, a red of 220 accepts 212
// to 228.
bool near(const unsigned char* pixel, const wxColour& colour, int tolerance) {
    return std::abs(pixel[0] - colour.Red()) <= tolerance &&
           std::abs(pixel[1] - colour.Green()) <= tolerance &&
           std::abs(pixel[2] - colour.Blue()) <= tolerance;
}

template <typename Visit>
void scan(const wxImage& image, const wxColour& colour, const wxRect& area, int tolerance, Visit visit) {
    // Clipping keeps the reads inside the image data. GetBottom and GetRight are inclusive, hence
    // <=, and an empty intersection visits nothing. Pixels are three bytes each, row by row: (2,
    // 1) in an image 10 wide starts at byte 36.
    const wxRect clipped = area.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
    const unsigned char* data = image.GetData();
    for (int y = clipped.GetTop(); y <= clipped.GetBottom(); ++y)
        for (int x = clipped.GetLeft(); x <= clipped.GetRight(); ++x)
            if (near(data + 3 * (y * image.GetWidth() + x), colour, tolerance))
                visit(x, y);
}
} // namespace

int countPixels(const wxImage& image, const wxColour& colour, const wxRect& area, int tolerance) {
    int count = 0;
    scan(image, colour, area, tolerance, [&](int, int) { ++count; });
    return count;
}

wxRect boundsOf(const wxImage& image, const wxColour& colour, const wxRect& area, int tolerance) {
    // Grows from the first match: hits at (3, 5) and (7, 6) give origin (3, 5) and size 5 by 2.
    wxRect bounds;
    bool any = false;
    scan(image, colour, area, tolerance, [&](int x, int y) {
        if (!any) {
            bounds = wxRect(x, y, 1, 1);
            any = true;
        } else {
            bounds.Union(wxRect(x, y, 1, 1));
        }
    });
    return bounds;
}

// Only the key-down handlers run, before the call returns; no character event follows from it.
// Modifiers other than Shift and Ctrl are ignored.
void pressKey(wxWindow& window, int key, int modifiers) {
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = key;
    down.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
    down.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
    down.SetEventObject(&window);
    window.ProcessWindowEvent(down);
}

void pressTab(wxWindow& window, bool back) {
    wxWindow* top = wxGetTopLevelParent(&window);
    GtkWidget* shell = top != nullptr ? top->GetHandle() : nullptr;
    GdkWindow* surface = shell != nullptr ? gtk_widget_get_window(shell) : nullptr;
    if (surface == nullptr)
        return;
    GdkDisplay* display = gdk_window_get_display(surface);
    // GTK knows Shift+Tab by a key value of its own, though the physical key is the same, so the
    // key code below is looked up for plain Tab in both cases.
    const guint keyval = back ? GDK_KEY_ISO_Left_Tab : GDK_KEY_Tab;
    guint16 keycode = 0;
    GdkKeymapKey* keys = nullptr;
    gint found = 0;
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), GDK_KEY_Tab, &keys, &found) &&
        found > 0)
        keycode = static_cast<guint16>(keys[0].keycode);
    g_free(keys);
    for (const GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        // gdk_event_free releases the event's window, so the event needs a reference of its own.
        event->key.window = GDK_WINDOW(g_object_ref(surface));
        event->key.send_event = TRUE;
        event->key.time = GDK_CURRENT_TIME;
        event->key.state = back ? GDK_SHIFT_MASK : 0;
        event->key.keyval = keyval;
        event->key.hardware_keycode = keycode;
        gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
        gtk_main_do_event(event);
        gdk_event_free(event);
    }
    settle();
}

wxWindow* toolkitFocus(wxWindow& window) {
    wxWindow* top = wxGetTopLevelParent(&window);
    if (top == nullptr || top->GetHandle() == nullptr || !GTK_IS_WINDOW(top->GetHandle()))
        return nullptr;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(top->GetHandle()));
    // The deepest window whose widgets hold the focus widget.
    wxWindow* owner = nullptr;
    // Parents are visited before their children and a later match replaces an earlier one, so the
    // innermost window wins. Child top-level windows are left out, as they keep a focus of their
    // own.
    const std::function<void(wxWindow&)> visit = [&](wxWindow& at) {
        for (GtkWidget* widget : {at.GetHandle(), at.GetConnectWidget()}) {
            if (widget != nullptr && focus != nullptr &&
                (widget == focus || gtk_widget_is_ancestor(focus, widget))) {
                owner = &at;
                break;
            }
        }
        for (wxWindow* child : at.GetChildren())
            if (!child->IsTopLevel())
                visit(*child);
    };
    visit(*top);
    return owner;
}

void typeChar(wxWindow& window, int ch) {
    wxKeyEvent typed(wxEVT_CHAR);
    typed.m_keyCode = ch;
    // Both codes are filled in, since a handler may read either the key code or the Unicode
    // character.
    typed.m_uniChar = static_cast<wxChar>(ch);
    typed.SetEventObject(&window);
    window.ProcessWindowEvent(typed);
}

std::vector<std::string> childTexts(const wxTreeCtrl& tree, wxTreeItemId parent) {
    if (!parent.IsOk())
        parent = tree.GetRootItem();
    std::vector<std::string> texts;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(parent, cookie); child.IsOk();
         child = tree.GetNextChild(parent, cookie))
        texts.push_back(tree.GetItemText(child).utf8_string());
    return texts;
}

} // namespace guitest

} // namespace talvor
