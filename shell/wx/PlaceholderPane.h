#pragma once

#include <wx/panel.h>

#include <string>

// A tool pane whose content is not built yet: its name and a line saying so, in the pane's place.
namespace talvor {

class PlaceholderPane : public wxPanel {
public:
    PlaceholderPane(wxWindow* parent, const std::string& title);
};

} // namespace talvor
