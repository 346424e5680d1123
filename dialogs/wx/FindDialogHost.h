#pragma once

#include <wx/gdicmn.h>

#include <functional>
#include <string>

// What the Search dialog asks of the main frame: the active editor's view, whether it shows a Java
// document, the editor window's find box, and the search results pane.
namespace talvor {

class SearchView;

struct FindDialogHost {
    // The active editor view; nullptr without one.
    std::function<SearchView*()> activeView;
    std::function<bool()> javaDocumentActive;
    // The active editor window's find box takes the text.
    std::function<void(const std::string&)> addEditorFindHistory;
    // The screen rectangle from the selection's start to its end in the active view (empty without).
    std::function<wxRect()> selectionScreenRect;
    // Brings the search results pane up.
    std::function<void()> showResults;
};

} // namespace talvor
