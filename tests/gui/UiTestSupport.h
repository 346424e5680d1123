#pragma once

#include "GuiTestSupport.h"
#include "project/model/DesktopIntegration.h"
#include "ui/wx/CMessageBoxDialog.h"

#include <gtest/gtest.h>

#include <wx/app.h>

#include <functional>
#include <string>
#include <vector>

namespace talvor {

// What the user-interface GUI tests share: a desktop that records the addresses it was asked to
// open, and answering the next message box from inside its modal loop.
namespace uitest {

class RecordingDesktop : public talvor::DesktopIntegration {
public:
    std::vector<std::string> opened;
    bool associate(const std::string&, const std::string&, const std::string&, bool, std::string*) override {
        return true;
    }
    bool unassociate(const std::string&, const std::string&) override { return true; }
    bool isAssociated(const std::string&, const std::string&) override { return false; }
    bool openUrl(const std::string& url, std::string*) override {
        opened.push_back(url);
        return true;
    }
};

// Runs `answer` on the next message box once it shows (retrying on later turns of the loop).
inline void answerNextBox(std::function<void(talvor::CMessageBoxDialog&)> answer, int tries = 200) {
    wxTheApp->CallAfter([answer, tries] {
        if (talvor::CMessageBoxDialog* box = talvor::CMessageBoxDialog::openBox();
            box != nullptr && box->IsModal()) {
            answer(*box);
            return;
        }
        if (tries > 0)
            answerNextBox(answer, tries - 1);
    });
}

// Runs the action on the modal dialog of the type once it is up (trying on later turns of the loop);
// a dialog the action left open is cancelled, so a failed assertion never leaves a test waiting.
template <class Dialog>
void whenModal(std::function<void(Dialog&)> action, int tries = 400) {
    wxTheApp->CallAfter([action = std::move(action), tries] {
        for (wxWindow* window : wxTopLevelWindows) {
            if (auto* dialog = dynamic_cast<Dialog*>(window); dialog != nullptr && dialog->IsModal()) {
                guitest::settle();
                action(*dialog);
                if (dialog->IsModal())
                    dialog->EndModal(wxID_CANCEL);
                return;
            }
        }
        if (tries > 0)
            whenModal<Dialog>(action, tries - 1);
        else
            ADD_FAILURE() << "the dialog did not come up";
    });
}

// Clicks the box's button of the answer.
inline void press(talvor::CMessageBoxDialog& box, int answer) {
    wxWindow* button = box.buttonOf(answer);
    if (button == nullptr)
        return;
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

inline void pressButton(wxWindow* button) {
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

inline void pressKey(wxWindow& window, int key, wxEventType type = wxEVT_CHAR_HOOK) {
    wxKeyEvent event(type);
    event.m_keyCode = key;
    event.SetEventObject(&window);
    window.ProcessWindowEvent(event);
}

} // namespace uitest

} // namespace talvor
