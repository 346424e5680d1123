#pragma once

// When a notebook loses a page, GTK's page object announces that it is gone and is then asked for
// its name, states and place, which it reads from a tab the notebook no longer has (a critical for
// every page of every notebook that closes while a tool listens). Such a page answers by itself:
// no name, defunct, nowhere. Installed once, with the program's accessible windows. UI thread only.
namespace talvor {

class NotebookPageAccessible {
public:
    static void install();
};

} // namespace talvor
