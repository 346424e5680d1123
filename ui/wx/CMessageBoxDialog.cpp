/*
 * Builds a modal box from a button set and turns whatever ends it into one answer code. The set is
 * expanded into codes, each button carries its own code, and a click passes it to answer(), which
 * ends the box. Esc and the close box reach the same method with the code that escapeAnswerOf
 * gives for the set. Two pieces of state are shared by all boxes: the list of existing ones, which
 * openBox() searches, and the refusing flag, which makes ShowModal return without showing
 * anything.
 */
#include "ui/wx/CMessageBoxDialog.h"

#include "platform/wx/AccessibleName.h"

#include "core/ResourceStrings.h"
#include "resources/StringTable.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/splash.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/stockitem.h>

#include <vector>

namespace talvor {

namespace {

// Holds each box from the end of its constructor to its destructor, in order of construction. The
// boxes are not owned here. As a local static, the list is created on first use.
std::vector<CMessageBoxDialog*>& openBoxes() {
    static std::vector<CMessageBoxDialog*> boxes;
    return boxes;
}

wxArtID artOf(PromptIcon icon) {
    switch (icon) {
    case PromptIcon::Information:
        return wxART_INFORMATION;
    case PromptIcon::Exclamation:
        return wxART_WARNING;
    case PromptIcon::Question:
        return wxART_QUESTION;
    case PromptIcon::Error:
        return wxART_ERROR;
    }
    return wxART_INFORMATION;
}

wxString labelOfAnswer(int answer) {
    switch (answer) {
    case kAnswerOk:
        return wxGetStockLabel(wxID_OK);
    case kAnswerCancel:
        return wxGetStockLabel(wxID_CANCEL);
    case kAnswerAbort:
        return wxGetStockLabel(wxID_ABORT);
    case kAnswerRetry:
        return wxGetStockLabel(wxID_RETRY);
    case kAnswerIgnore:
        return wxGetStockLabel(wxID_IGNORE);
    case kAnswerYes:
        return wxGetStockLabel(wxID_YES);
    case kAnswerNo:
        return wxGetStockLabel(wxID_NO);
    case kAnswerNoToAll:
        return wxString::FromUTF8(loadResourceString(resources::IDS_NO_TO_ALL));
    default:
        return {};
    }
}

} // namespace

// Codes and ids are separate numbers: the id names the button window, the code is what ShowModal
// returns. An unknown code gives wxID_NONE.
int buttonIdOfAnswer(int answer) {
    switch (answer) {
    case kAnswerOk:
        return wxID_OK;
    case kAnswerCancel:
        return wxID_CANCEL;
    case kAnswerAbort:
        return wxID_ABORT;
    case kAnswerRetry:
        return wxID_RETRY;
    case kAnswerIgnore:
        return wxID_IGNORE;
    case kAnswerYes:
        return wxID_YES;
    case kAnswerNo:
        return wxID_NO;
    case kAnswerNoToAll:
        return wxID_NOTOALL;
    default:
        return wxID_NONE;
    }
}

CMessageBoxDialog::CMessageBoxDialog(wxWindow* owner, const wxString& text, const wxString& caption,
                                     PromptIcon icon, MessageBoxButtons buttons, int defaultIndex,
                                     const wxString& checkBoxLabel, bool checked)
    : wxDialog(owner != nullptr ? owner : defaultOwner(), wxID_ANY,
               caption.empty() ? wxTheApp->GetAppDisplayName() : caption),
      buttons_(buttons) {
    auto* content = new wxBoxSizer(wxHORIZONTAL);
    content->Add(
        new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmapBundle(artOf(icon), wxART_MESSAGE_BOX)), 0,
        wxALL | wxALIGN_TOP, 12);
    auto* message = new wxStaticText(this, wxID_ANY, text);
    // Long text is broken at 420 device-independent pixels, scaled to the display, before the
    // sizer measures the box; otherwise one long line would set its width.
    message->Wrap(FromDIP(420));
    content->Add(message, 1, wxTOP | wxRIGHT | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 12);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(content, 1, wxEXPAND);
    if (!checkBoxLabel.empty()) {
        checkBox_ = new wxCheckBox(this, wxID_ANY, checkBoxLabel);
        checkBox_->SetValue(checked);
        column->Add(checkBox_, 0, wxLEFT | wxRIGHT | wxBOTTOM, 12);
    }

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddStretchSpacer();
    std::vector<int> answers = answersOf(buttons);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        int code = answers[i];
        auto* button = new wxButton(this, buttonIdOfAnswer(code), labelOfAnswer(code));
        // The code is captured by value, so each button keeps its own after the loop moves on.
        button->Bind(wxEVT_BUTTON, [this, code](wxCommandEvent&) { answer(code); });
        row->Add(button, 0, wxLEFT, 6);
        // Counted from 0 in the order of answersOf; an index outside the set matches no button,
        // and none is made the default here.
        if (static_cast<int>(i) == defaultIndex) {
            button->SetDefault();
            button->SetFocus();
        }
    }
    column->Add(row, 0, wxEXPAND | wxALL, 12);
    SetSizerAndFit(column);
    CentreOnParent();

    SetEscapeId(wxID_NONE); // Esc is ours: the set decides what it answers
    AccessibleName::alert(*this, text);
    Bind(wxEVT_CHAR_HOOK, &CMessageBoxDialog::onCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &CMessageBoxDialog::onClose, this);
    openBoxes().push_back(this);
}

CMessageBoxDialog::~CMessageBoxDialog() {
    // Without this, openBox() would call IsShown on a destroyed box.
    std::erase(openBoxes(), this);
}

wxWindow* CMessageBoxDialog::buttonOf(int answer) const {
    return FindWindow(buttonIdOfAnswer(answer));
}

void CMessageBoxDialog::answer(int code) {
    if (IsModal())
        EndModal(code);
    else
        Hide();
    // Stored for both branches, so a box that was not running modally also keeps its answer for
    // GetReturnCode.
    SetReturnCode(code);
}

int CMessageBoxDialog::escapeAnswer() const {
    // Refusing or dismissing a box needs some answer even when its set has none for Esc, so Cancel
    // stands in. The key and close handlers use escapeAnswerOf directly and can therefore tell
    // that case apart.
    const int code = escapeAnswerOf(buttons_);
    return code != kAnswerNone ? code : kAnswerCancel;
}

int CMessageBoxDialog::ShowModal() {
    // Tested before the modal loop starts, so turning refusal on does not end a box that is
    // already open; dismiss() does that.
    if (refusing()) {
        SetReturnCode(escapeAnswer());
        return GetReturnCode();
    }
    return wxDialog::ShowModal();
}

void CMessageBoxDialog::dismiss() {
    answer(escapeAnswer());
}

namespace {
bool refusingBoxes = false;
} // namespace

void CMessageBoxDialog::setRefusing(bool refusing) {
    refusingBoxes = refusing;
}

bool CMessageBoxDialog::refusing() {
    return refusingBoxes;
}

void CMessageBoxDialog::onCharHook(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE) {
        int code = escapeAnswerOf(buttons_);
        if (code != kAnswerNone)
            answer(code);
        // The key is consumed even when the set has no answer for it, so Esc then leaves the box
        // open and goes no further.
        return;
    }
    event.Skip();
}

void CMessageBoxDialog::onClose(wxCloseEvent& event) {
    int code = escapeAnswerOf(buttons_);
    // A set without an Esc answer has to be answered by a button, so the close is vetoed wherever
    // the event allows it.
    if (code == kAnswerNone && event.CanVeto()) {
        event.Veto();
        return;
    }
    answer(code);
}

wxWindow* CMessageBoxDialog::defaultOwner() {
    if (wxWindow* active = wxGetActiveWindow()) {
        // The splash goes by its timer, and a box it owned would go with it.
        if (wxWindow* top = wxGetTopLevelParent(active); top != nullptr && top->IsShown() &&
                                                         !top->IsBeingDeleted() &&
                                                         dynamic_cast<wxSplashScreen*>(top) == nullptr)
            return top;
    }
    wxWindow* lastModal = nullptr;
    for (wxWindow* window : wxTopLevelWindows) {
        // Each match replaces the one before, so the modal dialog latest in the window list wins.
        if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog != nullptr && dialog->IsModal())
            lastModal = dialog;
    }
    if (lastModal != nullptr)
        return lastModal;
    return wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
}

CMessageBoxDialog* CMessageBoxDialog::openBox() {
    // Searched from the newest back. A box that was answered stays in the list until it is
    // destroyed, hence the test for being shown.
    for (auto it = openBoxes().rbegin(); it != openBoxes().rend(); ++it) {
        if ((*it)->IsShown())
            return *it;
    }
    return nullptr;
}

} // namespace talvor
