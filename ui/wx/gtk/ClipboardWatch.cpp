/*
 * Answers whether the clipboard holds text from a remembered result, and asks the clipboard again
 * only after its owner has changed.
 */
#include "ui/wx/ClipboardWatch.h"

#include <gtk/gtk.h>
#include <wx/clipbrd.h>

namespace talvor {

namespace {

struct Known {
    bool watching = false;
    bool valid = false;
    bool text = false;
};

Known& known() {
    static Known state;
    return state;
}

void ownerChanged(GtkClipboard*, GdkEvent*, gpointer) {
    known().valid = false;
}

} // namespace

bool ClipboardWatch::hasText() {
    Known& state = known();
    if (!state.watching) {
        // Every copy changes the owner, ours and another program's alike.
        g_signal_connect(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "owner-change", G_CALLBACK(ownerChanged),
                         nullptr);
        state.watching = true;
    }
    // The signal is connected before the first question, so a later change of owner clears `valid`
    // and the next call asks anew.
    if (!state.valid) {
        state.text = wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT);
        state.valid = true;
    }
    return state.text;
}

} // namespace talvor
