/*
 * Gives a frame its GDK window without showing it, unless it is realized already.
 */
#include "ui/wx/FrameFirstShow.h"

#include <wx/frame.h>

#include <gtk/gtk.h>

namespace talvor {

void FrameFirstShow::prepare(wxFrame& frame) {
    GtkWidget* window = frame.GetHandle();
    if (window != nullptr && !gtk_widget_get_realized(window))
        gtk_widget_realize(window);
}

} // namespace talvor
