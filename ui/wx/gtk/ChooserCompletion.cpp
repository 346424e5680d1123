#include "ui/wx/ChooserCompletion.h"

#include <gtk/gtk.h>

#include <cstring>
#include <vector>

namespace talvor {

namespace {

constexpr const char* kWatched = "talvor-completion-watched";

// A chooser drops its list when the typed path leaves the folders on disk, while a completion it
// asked for at the typed character is still to come (and the toolkit tells no one of the dropped
// list): that one finds an empty list instead of none.
void followModel(GtkEntryCompletion* completion) {
    if (gtk_entry_completion_get_model(completion) != nullptr)
        return;
    const int textColumn = gtk_entry_completion_get_text_column(completion);
    if (textColumn < 0)
        return;
    std::vector<GType> columns(static_cast<std::size_t>(textColumn) + 1, G_TYPE_STRING);
    GtkListStore* empty = gtk_list_store_newv(static_cast<gint>(columns.size()), columns.data());
    gtk_entry_completion_set_model(completion, GTK_TREE_MODEL(empty));
    g_object_unref(empty);
}

// After the entry's own handlers, which drop or set the list as the typed folder changes; a typed
// character also queues the completion's check, so the list is followed at the insertion as well.
void onEdited(GObject* entry, gpointer) {
    if (GtkEntryCompletion* completion = gtk_entry_get_completion(GTK_ENTRY(entry)))
        followModel(completion);
}

void onInserted(GObject* entry, gchar*, gint, gpointer, gpointer) {
    onEdited(entry, nullptr);
}

void onCursorMoved(GObject* entry, GParamSpec*, gpointer) {
    onEdited(entry, nullptr);
}

// Choosers' location entries alive now.
int liveEntries = 0;

void onEntryGone(gpointer, GObject*) {
    --liveEntries;
}

// The check the completion queues at a typed character can still meet a list the chooser dropped
// in between when the machine is busy; the toolkit then reports that list's absence, a critical
// with no effect on the chooser. Only that one is kept off standard error, and only while a chooser
// is open; every other message goes on as before.
void onToolkitCritical(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
    static constexpr const char kDroppedList[] =
        "gtk_tree_model_get_iter_first: assertion 'GTK_IS_TREE_MODEL (tree_model)' failed";
    if (liveEntries > 0 && message != nullptr && std::strcmp(message, kDroppedList) == 0)
        return;
    g_log_default_handler(domain, level, message, nullptr);
}

// A chooser checks its typed location a moment after each change of it (a Save chooser's offered
// name is one). Closed sooner, it keeps that check queued until it is finalized, which whatever still
// holds the chooser (a folder it is still reading) can put off past the check: the check then runs on
// the closed chooser, whose file list is gone, and the toolkit reports each call on the missing list.
// The queued check is left to wait for the end, which takes it away.
constexpr const char kLocationCheck[] = "[gtk+] location_changed_timeout_cb";

void onChooserDestroyed(GtkWidget* chooser, gpointer) {
    GSource* check = g_main_context_find_source_by_funcs_user_data(nullptr, &g_timeout_funcs, chooser);
    const char* name = check != nullptr ? g_source_get_name(check) : nullptr;
    if (name != nullptr && std::strcmp(name, kLocationCheck) == 0)
        g_source_set_ready_time(check, -1);
}

void followChooser(GObject* object) {
    if (g_object_get_data(object, kWatched) != nullptr)
        return;
    g_object_set_data(object, kWatched, GINT_TO_POINTER(1));
    g_signal_connect(object, "destroy", G_CALLBACK(onChooserDestroyed), nullptr);
}

// Every widget passes here as it is realized; the choosers and their location entries are followed.
gboolean onRealize(GSignalInvocationHint*, guint count, const GValue* values, gpointer) {
    if (count < 1)
        return TRUE;
    GObject* object = static_cast<GObject*>(g_value_get_object(&values[0]));
    if (object != nullptr && GTK_IS_FILE_CHOOSER_WIDGET(object)) {
        followChooser(object);
        return TRUE;
    }
    // The type exists only once a chooser has been made.
    const GType chooserEntry = g_type_from_name("GtkFileChooserEntry");
    if (object == nullptr || chooserEntry == 0 || !G_TYPE_CHECK_INSTANCE_TYPE(object, chooserEntry))
        return TRUE;
    if (g_object_get_data(object, kWatched) != nullptr)
        return TRUE;
    g_object_set_data(object, kWatched, GINT_TO_POINTER(1));
    ++liveEntries;
    g_object_weak_ref(object, onEntryGone, nullptr);
    g_signal_connect_after(object, "changed", G_CALLBACK(onEdited), nullptr);
    g_signal_connect_after(object, "insert-text", G_CALLBACK(onInserted), nullptr);
    g_signal_connect_after(object, "notify::cursor-position", G_CALLBACK(onCursorMoved), nullptr);
    return TRUE;
}

} // namespace

void ChooserCompletion::install() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    g_log_set_handler("Gtk", G_LOG_LEVEL_CRITICAL, onToolkitCritical, nullptr);
    g_signal_add_emission_hook(g_signal_lookup("realize", GTK_TYPE_WIDGET), 0, onRealize, nullptr, nullptr);
}

} // namespace talvor
