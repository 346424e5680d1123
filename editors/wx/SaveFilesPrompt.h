#pragma once

#include "editors/OpenDocumentRegistry.h"

#include <wx/window.h>

#include <functional>
#include <vector>

// The "Save Files" dialog as the registry's way of asking about several modified documents at once
// (a workspace or program closing): OK saves the checked ones and discards the rest, Cancel stops
// the close. The program installs it once; without it the registry asks about each in turn.
namespace talvor {

class SaveFilesPrompt {
public:
    // `parent` answers the window the dialog belongs to when it opens (the main frame).
    static void install(OpenDocumentRegistry& registry, std::function<wxWindow*()> parent);
    // Shows the dialog modally over the host's modified documents; true unless it was cancelled.
    static bool run(wxWindow* parent, DocumentHost& host,
                    const std::vector<DocumentHost::DocumentId>& modified);
};

} // namespace talvor
