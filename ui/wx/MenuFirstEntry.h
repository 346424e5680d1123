#pragma once

class wxMenu;

// A pop-up menu opened for a choice (a button's list of kinds) starts on its first entry: GTK opens it
// with none chosen, so a reader heard nothing and Enter chose nothing. UI thread only.
namespace talvor {

class MenuFirstEntry {
public:
    // From the menu's next opening on, for as long as it lives.
    static void choose(wxMenu& menu);
};

} // namespace talvor
