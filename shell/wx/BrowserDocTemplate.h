#pragma once

#include "shell/StartPage.h"

#include <wx/docview.h>

#include <functional>
#include <string>

// The template of the two page documents: the web page (130) and the start page (211). Neither is
// chosen by matching a path: the program opens a page through its template directly.
namespace talvor {

class BrowserDocTemplate : public wxDocTemplate {
public:
    static constexpr int kBrowserPage = 130;
    static constexpr int kStartPage = 211;

    // Regenerates the start page into its file; false when it could not be written.
    using Generator = std::function<bool(const std::string& path)>;
    using CommandRunner = std::function<void(const StartPageCommand&)>;
    // A page starts (true) or ends (false) loading.
    using BusyReporter = std::function<void(bool busy)>;

    BrowserDocTemplate(wxDocManager* manager, int id, const wxString& description, const wxString& typeName,
                       wxClassInfo* viewClassInfo);

    int id() const { return id_; }
    bool FileMatchesTemplate(const wxString& path) override;
    // Opens the path in a new window of this template; null when it did not open.
    wxDocument* openPage(const std::string& path);
    static BrowserDocTemplate* find(wxDocManager& manager, int id);
    // Adds both templates, the web page's first; the manager owns them.
    static void addTemplates(wxDocManager& manager);

    Generator generate;
    CommandRunner run;
    BusyReporter busy;
    // Whether a web page's window opens with its toolbar (the editor windows' setting); shown when unset.
    std::function<bool()> toolbarShown;

private:
    int id_;
};

} // namespace talvor
