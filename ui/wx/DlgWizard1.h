#pragma once

#include "ui/wx/CSeparator.h"
#include "ui/wx/DlgWizardPane.h"
#include "ui/wx/ZemitDialog.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <vector>

// The wizard frame: a white header band with the page's caption in bold, its description and a
// picture; one page at a time; Back, Next, OK and Cancel. Subclasses create their pages with
// pageParent() as parent, add them, then call showCurrentPage. The frame does not delete pages.
namespace talvor {

class DlgWizard1 : public ZemitDialog {
public:
    static constexpr int kBackId = 1052;
    static constexpr int kNextId = 1053;

    DlgWizard1(wxWindow* parent, const wxString& title);

    wxWindow* pageParent() { return this; }
    void addPage(DlgWizardPane* page);
    void removePage(DlgWizardPane* page);
    void showCurrentPage();
    void setSubtitle(const wxString& text);
    void setPicture(const wxBitmapBundle& picture);

    virtual void nextPage();
    virtual void previousPage();
    bool showHelp() override;

    int currentIndex() const { return current_; }
    const std::vector<DlgWizardPane*>& pages() const { return pages_; }
    wxButton* backButton() const { return back_; }
    wxButton* nextButton() const { return next_; }
    wxButton* okButton() const { return ok_; }
    wxButton* cancelButton() const { return cancel_; }
    wxWindow* headerBand() const { return header_; }
    wxStaticText* titleText() const { return title_; }
    wxStaticText* subtitleText() const { return subtitle_; }

protected:
    int current_ = 0;

private:
    wxRect pageArea() const;

    wxButton* ok_;
    wxButton* cancel_;
    wxButton* next_;
    wxButton* back_;
    CSeparator* bottomSeparator_;
    wxWindow* pageArea_;
    CSeparator* headerSeparator_;
    wxWindow* header_;
    wxStaticBitmap* picture_;
    wxStaticText* title_;
    wxStaticText* subtitle_;
    std::vector<DlgWizardPane*> pages_;
};

} // namespace talvor
