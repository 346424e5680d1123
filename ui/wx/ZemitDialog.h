#pragma once

#include "ui/wx/AnchorLayout.h"

#include <wx/dialog.h>

#include <string>

// The base of the program's dialogs: controls placed in pixels or dialog units with anchor flags
// and moved as the dialog is resized, the default button, and F1 opening the dialog's help topic.
namespace talvor {

class ZemitDialog : public wxDialog {
public:
    ZemitDialog(wxWindow* parent, const wxString& title,
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    void placeControl(wxWindow* control, int left, int top, int width, int height, int flags);
    void placeControlDlu(wxWindow* control, int left, int top, int width, int height, int flags);
    void setClientSizeDlu(int width, int height);
    // Makes the button the one Enter presses; false (and nothing changed) when it is no button of
    // this dialog.
    bool setDefaultButton(wxWindow* button);
    // Ends the dialog with the code: a modal run returns it, a modeless dialog hides with it as its
    // return code (tests drive dialogs without a modal loop).
    void endDialog(int code);

    // Opens the help topic (F1). Frames with pages open the current page's topic.
    virtual bool showHelp();
    void setHelpTopic(const std::string& topic) { helpTopic_ = topic; }
    const std::string& helpTopic() const { return helpTopic_; }

    AnchorLayout& anchorLayout() { return layout_; }
    const AnchorLayout& anchorLayout() const { return layout_; }

private:
    void onSize(wxSizeEvent& event);
    void onCharHook(wxKeyEvent& event);

    AnchorLayout layout_;
    std::string helpTopic_ = "Welcome.html";
};

} // namespace talvor
