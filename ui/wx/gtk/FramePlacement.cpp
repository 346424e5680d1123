#include "ui/wx/FramePlacement.h"

#include <wx/toplevel.h>

#include <gtk/gtk.h>

namespace talvor {

wxRect FramePlacement::normalRect(const wxTopLevelWindow& window) {
    wxRect rect(window.GetPosition(), window.GetSize());
    if (GtkWidget* widget = window.GetHandle(); widget != nullptr && GTK_IS_WINDOW(widget)) {
        gint width = 0;
        gint height = 0;
        gtk_window_get_size(GTK_WINDOW(widget), &width, &height);
        if (width > 0 && height > 0)
            rect.SetSize(wxSize(width, height));
    }
    return rect;
}

void FramePlacement::restore(wxTopLevelWindow& window, const wxRect& rect) {
    // The toolkit takes the size for one with the frame when it has met a frame before; the window
    // inside it gets the size asked for either way.
    window.SetSize(rect);
    if (GtkWidget* widget = window.GetHandle(); widget != nullptr && GTK_IS_WINDOW(widget))
        gtk_window_resize(GTK_WINDOW(widget), rect.width, rect.height);
}

} // namespace talvor
