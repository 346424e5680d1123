/*
 * Shows the product name and version, the maker's texts, two help links and the system
 * information, with buttons to copy that information and to export the log. The constructor stacks
 * everything in one vertical sizer and keeps only the information field, which onCopy reads later.
 * onExport settles the target name with the user and passes it to exportLogTo, which has the log
 * written and reports a failure.
 */
#include "dialogs/wx/DlgAboutBox.h"

#include "core/FileUtils.h"
#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "core/Version.h"
#include "dialogs/AboutInformation.h"
#include "dialogs/wx/CSplashDlg.h"
#include "resources/StringTable.h"
#include "ui/MessageBoxCodes.h"
#include "ui/wx/CMessageBoxDialog.h"
#include "ui/wx/HelpOpener.h"
#include "ui/wx/InitialFocus.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/filedlg.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace talvor {

namespace {
// These ids tie the two buttons to the handlers bound on the dialog at the end of the constructor.
constexpr int kCopyId = 315;
constexpr int kExportId = 322;
} // namespace

DlgAboutBox::DlgAboutBox(wxWindow* parent, const AboutEnvironment& environment, std::string logPath,
                         std::string defaultFolder)
    : wxDialog(parent, wxID_ANY, "About TALVOR"), logPath_(std::move(logPath)),
      defaultFolder_(std::move(defaultFolder)) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Cuts rows 110 to 249 out of the 560 by 400 splash picture: the product name drawn at 150 and
    // the line at 215 are kept, while the stripe at 300 and "Starting..." at 330 fall away.
    // Scaling to 420 by 105 is three quarters both ways, so the proportions hold.
    const wxImage picture = CSplashDlg::picture().ConvertToImage().GetSubImage(wxRect(0, 110, 560, 140));
    sizer->Add(new wxStaticBitmap(this, wxID_ANY, wxBitmap(picture.Scale(420, 105, wxIMAGE_QUALITY_HIGH))), 0,
               wxALIGN_CENTER_HORIZONTAL | wxALL, 8);
    auto* title = new wxStaticText(this, wxID_ANY, kProductName);
    title->SetFont(wxFontInfo(13).Bold().Family(wxFONTFAMILY_SWISS));
    sizer->Add(title, 0, wxLEFT | wxRIGHT, 12);
    sizer->Add(
        new wxStaticText(this, wxID_ANY,
                         wxString("Version ") + kProductVersion + " - a desktop IDE for Java and web files"),
        0, wxLEFT | wxRIGHT | wxTOP, 12);
    sizer->Add(
        new wxStaticText(this, 311, wxString::FromUTF8(loadResourceString(resources::IDS_ABOUT_MAKER))), 0,
        wxLEFT | wxRIGHT | wxTOP, 12);
    sizer->AddSpacer(4);
    sizer->Add(
        new wxStaticText(this, 1313, wxString::FromUTF8(loadResourceString(resources::IDS_ABOUT_NOTICE))), 0,
        wxLEFT | wxRIGHT, 12);
    // The maker's pages come with the program: its help and its support center.
    auto* links = new wxFlexGridSizer(2, wxSize(8, 2));
    const auto link = [&](int labelId, const char* label, int linkId, const char* text, const char* topic) {
        links->Add(new wxStaticText(this, labelId, label), 0, wxALIGN_CENTER_VERTICAL);
        auto* control = new wxHyperlinkCtrl(this, linkId, text, topic);
        // The handler does not call Skip, which keeps wxHyperlinkCtrl from launching a browser
        // with the topic name as its address. It captures the topic as a bare pointer, so link
        // must be given text that outlives the dialog, such as the literals below.
        control->Bind(wxEVT_HYPERLINK, [topic](wxHyperlinkEvent&) { openHelpTopic(topic); });
        links->Add(control, 0, wxALIGN_CENTER_VERTICAL);
    };
    link(1311, "WebSite:", 1309, "TALVOR Vare help", "Welcome.html");
    link(1312, "Support:", 1310, "Support Center", "SupportCenter.html");
    sizer->Add(links, 0, wxLEFT | wxRIGHT | wxTOP, 12);
    auto* label = new wxStaticText(this, wxID_ANY, "System Information:");
    label->SetFont(wxFontInfo(10).Bold().Family(wxFONTFAMILY_SWISS));
    sizer->Add(label, 0, wxLEFT | wxRIGHT | wxTOP, 12);
    // wxTE_DONTWRAP keeps each line of the information on one row; long ones scroll sideways
    // instead of breaking.
    information_ =
        new wxTextCtrl(this, 1303, wxString::FromUTF8(AboutInformation::buildSystemInformation(environment)),
                       wxDefaultPosition, wxSize(560, 150), wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
    information_->SetFont(wxFontInfo(9).Family(wxFONTFAMILY_TELETYPE));
    sizer->Add(information_, 1, wxEXPAND | wxALL, 12);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, kCopyId, "Copy to Clipboard"), 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, kExportId, "Log Export"), 0, wxRIGHT, 8);
    // Takes up the spare width, which pushes OK to the right edge.
    buttons->AddStretchSpacer();
    auto* ok = new wxButton(this, wxID_OK, "OK");
    buttons->Add(ok);
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    // Fitting comes before centring, because the centred position depends on the final size.
    SetSizerAndFit(sizer);
    CentreOnParent();
    // It opens on OK, the default, not on the first link: Enter or Escape closes it.
    ok->SetDefault();
    InitialFocus::set(*this, *ok);
    Bind(wxEVT_BUTTON, &DlgAboutBox::onCopy, this, kCopyId);
    Bind(wxEVT_BUTTON, &DlgAboutBox::onExport, this, kExportId);
}

void DlgAboutBox::onCopy(wxCommandEvent&) {
    // Opens the clipboard and closes it again on leaving the function. When it cannot be opened,
    // the copy ends without a message.
    wxClipboardLocker locker;
    if (!locker) {
        return;
    }
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    if (!wxTheClipboard->SetData(new wxTextDataObject(information_->GetValue()))) {
        CMessageBoxDialog(
            this, wxString::FromUTF8(loadResourceString(resources::IDS_ERROR_UNABLE_TO_SET_CLIPBOARD)), {},
            PromptIcon::Error, MessageBoxButtons::Ok)
            .ShowModal();
    }
}

void DlgAboutBox::onExport(wxCommandEvent&) {
    // The default folder may no longer exist, so the dialog starts in the nearest one that does.
    wxFileDialog dialog(this, "Log Export", wxString::FromUTF8(getNearestExistingFolder(defaultFolder_)),
                        "talvor.log", "Log Files (*.log)|*.log", wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const std::string chosen = dialog.GetPath().utf8_string();
    // When this equals the chosen name, the file dialog's own overwrite prompt has already covered
    // it and no second question follows.
    const std::string target = AboutInformation::exportTarget(chosen);
    // The dialog asked about the name as typed; a file the added ".log" names is asked about here.
    if (target != chosen && fileExists(target) &&
        promptAnswerOf(CMessageBoxDialog(
                           this, wxString::FromUTF8(target + " already exists.\nDo you want to replace it?"),
                           "Log Export", PromptIcon::Question, MessageBoxButtons::YesNo, 1)
                           .ShowModal()) != PromptAnswer::Yes)
        return;
    // The result can be ignored, since exportLogTo has already told the user about a failure.
    exportLogTo(target);
}

bool DlgAboutBox::exportLogTo(const std::string& target) {
    std::string error;
    if (AboutInformation::exportLog(logPath_, target, &error)) {
        return true;
    }
    // Shows the general message with the reason from exportLog on the next line, and returns false
    // only after the user has closed the box.
    CMessageBoxDialog(
        this,
        wxString::FromUTF8(loadResourceString(resources::IDS_ERROR_CANNOT_CREATE_LOG_FILE) + "\n" + error),
        {}, PromptIcon::Error, MessageBoxButtons::Ok)
        .ShowModal();
    return false;
}

} // namespace talvor
