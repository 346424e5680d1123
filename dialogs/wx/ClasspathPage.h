#pragma once

#include "ui/wx/DlgWizardPane.h"
#include "ui/wx/ZemitListBox.h"

#include <wx/button.h>

#include <string>
#include <vector>

// The class-path page of the JDK and server profile editors: the entries one per line (relative to
// the profile's home where they lie below it), Add (a folder), Add Archive, Exclude, Up, Down and New
// (a line typed in place). A line's full text shows as the tip of the line under the mouse.
namespace talvor {

class ClasspathPage : public DlgWizardPane {
public:
    ClasspathPage(wxWindow* parent, const std::string& defaultFolder);

    ZemitListBox* list() const { return list_; }
    void setLines(const std::vector<std::string>& lines) { list_->setItems(lines); }
    const std::vector<std::string>& lines() const { return list_->items(); }
    // Custom compile commands take the class path from their own text.
    void setEditingEnabled(bool enabled);

    wxButton* addFolderButton() const { return buttons_[0]; }
    wxButton* addArchiveButton() const { return buttons_[1]; }
    wxButton* excludeButton() const { return buttons_[2]; }
    wxButton* upButton() const { return buttons_[3]; }
    wxButton* downButton() const { return buttons_[4]; }
    wxButton* newButton() const { return buttons_[5]; }

private:
    ZemitListBox* list_;
    wxButton* buttons_[6];
};

} // namespace talvor
