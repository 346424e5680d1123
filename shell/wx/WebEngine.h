#pragma once

#include "shell/wx/WebPage.h"

#include <memory>
#include <string>
#include <vector>

// The system's web engine, loaded from its module (talvor-web) when the first page asks for it:
// the engine's libraries are mapped only by a session that shows a page.
namespace talvor {

class WebEngine {
public:
    // A page in `parent` showing `url`; null when the module or the engine is missing (the reason
    // is logged once).
    static std::unique_ptr<WebPage> createPage(wxWindow* parent, const wxString& url,
                                               const WebPage::Listener& listener);
    // Where the module is looked for, first found first: beside the program, in the installed
    // library folder, then where this build made it.
    static std::vector<std::string> moduleCandidates();
};

} // namespace talvor
