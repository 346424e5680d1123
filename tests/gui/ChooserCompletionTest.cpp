#include "GuiTest.h"
#include "GuiTestSupport.h"

#include "support/TemporaryFolder.h"
#include "ui/wx/ChooserCompletion.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/time.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvor {

namespace {

class ChooserCompletionTest : public GuiTest {};

void keepMessage(const gchar*, GLogLevelFlags, const gchar* message, gpointer data) {
    static_cast<std::vector<std::string>*>(data)->push_back(message != nullptr ? message : "");
}

GtkWidget* findChooser(GtkWidget* widget) {
    if (GTK_IS_FILE_CHOOSER_WIDGET(widget))
        return widget;
    if (!GTK_IS_CONTAINER(widget))
        return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkWidget* found = nullptr;
    for (GList* child = children; child != nullptr && found == nullptr; child = child->next)
        found = findChooser(GTK_WIDGET(child->data));
    g_list_free(children);
    return found;
}

} // namespace

// Something still holding the chooser (a folder it reads) outlives the dialog past the moment the
// chooser checks a location changed just before it closed, as a person who types a name and presses
// Escape at once does.
TEST_F(ChooserCompletionTest, AChooserClosedBeforeItsLocationCheckKeepsTheCheckOffTheClosedChooser) {
    ChooserCompletion::install();
    std::vector<std::string> criticals;
    const guint handler = g_log_set_handler("Gtk", G_LOG_LEVEL_CRITICAL, keepMessage, &criticals);
    GtkWidget* held = nullptr;
    // A folder of its own: the shared temporary folder can hold enough entries that the chooser's
    // listing, still running after the close, is what reports (another check than this one).
    const testsupport::TemporaryFolder folder;
    {
        wxFileDialog dialog(nullptr, "Save Hello.java as", folder.path().string(), "Hello.java", "*.java",
                            wxFD_SAVE);
        wxTheApp->CallAfter([&] {
            held = findChooser(static_cast<GtkWidget*>(dialog.GetHandle()));
            if (held != nullptr) {
                g_object_ref(held);
                gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(held), "Other.java");
            }
            dialog.EndModal(wxID_CANCEL);
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    }
    ASSERT_NE(held, nullptr) << "the dialog holds no file chooser";
    // Well past the check's moment.
    const wxLongLong until = wxGetLocalTimeMillis() + 600;
    while (wxGetLocalTimeMillis() < until) {
        guitest::settle();
        wxMilliSleep(20);
    }
    g_object_unref(held);
    guitest::settle();
    g_log_remove_handler("Gtk", handler);
    EXPECT_TRUE(criticals.empty()) << "first: " << (criticals.empty() ? "" : criticals.front());
}

} // namespace talvor
