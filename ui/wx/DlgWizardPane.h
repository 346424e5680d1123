#pragma once

#include "ui/wx/AnchorLayout.h"

#include <wx/panel.h>

#include <string>

// The page base of the page frames: a panel (wx has no child dialogs) with its own anchored
// controls, its caption (the tab or tree label and the wizard's title), its description (the
// wizard's subtitle) and its help topic.
namespace talvor {

class DlgWizard1;

class DlgWizardPane : public wxPanel {
public:
    // parent: the frame's pageParent().
    explicit DlgWizardPane(wxWindow* parent);

    void placeControl(wxWindow* control, int left, int top, int width, int height, int flags);
    void placeControlDlu(wxWindow* control, int left, int top, int width, int height, int flags);
    void setClientSizeDlu(int width, int height);
    AnchorLayout& anchorLayout() { return layout_; }

    void setCaption(const wxString& caption) { caption_ = caption; }
    const wxString& caption() const { return caption_; }
    void setDescription(const wxString& description) { description_ = description; }
    wxString getDescription() const { return description_; }

    virtual bool showHelp();
    void setHelpTopic(const std::string& topic) { helpTopic_ = topic; }
    const std::string& helpTopic() const { return helpTopic_; }

    // The wizard hosting the page; nullptr in the other frames.
    DlgWizard1* ownerFrame() const { return ownerFrame_; }
    void setOwnerFrame(DlgWizard1* frame) { ownerFrame_ = frame; }

private:
    void onSize(wxSizeEvent& event);

    AnchorLayout layout_;
    wxString caption_;
    wxString description_;
    std::string helpTopic_ = "Welcome.html";
    DlgWizard1* ownerFrame_ = nullptr;
};

} // namespace talvor
