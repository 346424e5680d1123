/*
 * Converts the paths a file dialog reports into UTF-8 strings, one for each, keeping their order.
 */
#include "ui/wx/ChosenPaths.h"

#include <wx/filedlg.h>

namespace talvor {

std::vector<std::string> chosenPaths(const wxFileDialog& dialog) {
    wxArrayString chosen;
    dialog.GetPaths(chosen);
    std::vector<std::string> paths;
    for (const wxString& path : chosen)
        paths.push_back(path.utf8_string());
    return paths;
}

} // namespace talvor
