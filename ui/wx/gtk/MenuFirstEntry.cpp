/*
 * Has a menu select its first selectable entry when it opens; TRUE makes GTK pass over insensitive
 * ones.
 */
#include "ui/wx/MenuFirstEntry.h"

#include <gtk/gtk.h>
#include <wx/menu.h>

namespace talvor {

void MenuFirstEntry::choose(wxMenu& menu) {
    menu.Bind(wxEVT_MENU_OPEN, [&menu](wxMenuEvent& event) {
        event.Skip();
        if (menu.m_menu != nullptr)
            gtk_menu_shell_select_first(GTK_MENU_SHELL(menu.m_menu), TRUE);
    });
}

} // namespace talvor
