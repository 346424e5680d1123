#pragma once

#include <wx/panel.h>

#include <functional>

// A tool pane's place in its group, holding the pane itself once it is made: the pane is made the
// first time it is shown or asked for, so a start pays only for the panes it shows.
namespace talvor {

class LazyPane : public wxPanel {
public:
    // `make` builds the pane with the given parent (this holder); it runs at most once.
    using Maker = std::function<wxWindow*(wxWindow& parent)>;
    LazyPane(wxWindow* parent, Maker make);

    // The pane, made now if it was not yet; null only to the maker itself while it runs.
    wxWindow* content();
    bool made() const { return content_ != nullptr; }

private:
    Maker make_;
    wxWindow* content_ = nullptr;
};

} // namespace talvor
