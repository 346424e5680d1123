/*
 * Puts the program's questions to the user in modal windows and turns the outcome into plain
 * values, with text passed in and out as UTF-8. The password and save questions first check
 * whether boxes are being refused, and then give nullopt just as a cancelled dialog does. A save
 * path has its default extension added after the dialog closes, which can lead to one more
 * question through ask.
 */
#include "ui/wx/WxUserPrompter.h"

#include "core/PathUtils.h"
#include "core/ResourceStrings.h"
#include "resources/StringTable.h"
#include "ui/wx/CMessageBoxDialog.h"

#include <wx/filedlg.h>
#include <wx/textdlg.h>

#include <filesystem>
#include <system_error>

namespace talvor {

namespace {

constexpr unsigned kConfirmOverwrite = resources::IDS_CONFIRM_OVERWRITE;

} // namespace

PromptAnswer WxUserPrompter::ask(const std::string& message, PromptButtons buttons, PromptIcon icon) {
    CMessageBoxDialog box(owner_, wxString::FromUTF8(message), {}, icon, messageBoxButtonsOf(buttons));
    return promptAnswerOf(box.ShowModal());
}

PromptWithCheckBox WxUserPrompter::askWithCheckBox(const std::string& message, const std::string& checkLabel,
                                                   PromptIcon icon) {
    CMessageBoxDialog box(owner_, wxString::FromUTF8(message), {}, icon, MessageBoxButtons::YesNo, 0,
                          wxString::FromUTF8(checkLabel), false);
    PromptWithCheckBox result;
    result.answer = promptAnswerOf(box.ShowModal());
    // Filled in whatever the answer was, so a caller weighs both together.
    result.checked = box.isChecked();
    return result;
}

void WxUserPrompter::inform(const std::string& message, PromptIcon icon) {
    CMessageBoxDialog box(owner_, wxString::FromUTF8(message), {}, icon, MessageBoxButtons::Ok);
    box.ShowModal();
}

std::optional<std::string> WxUserPrompter::askPassword(const std::string& message) {
    if (CMessageBoxDialog::refusing())
        return std::nullopt;
    wxPasswordEntryDialog dialog(owner_ != nullptr ? owner_ : CMessageBoxDialog::defaultOwner(),
                                 wxString::FromUTF8(message), wxGetPasswordFromUserPromptStr);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    // An empty password confirmed with OK comes back as an empty string, distinct from the nullopt
    // of a cancel.
    return dialog.GetValue().utf8_string();
}

std::string WxUserPrompter::dialogFilter(const std::string& filter) {
    std::string text = filter;
    // The dialog splits its filter at the bars into pairs of description and pattern, so closing
    // bars would leave empty parts; every trailing one goes.
    while (!text.empty() && text.back() == '|')
        text.pop_back();
    return text;
}

std::string WxUserPrompter::withDefaultExtension(const std::string& path, const std::string& extension) {
    // An extension already there is kept, even if it differs from the default, which is passed
    // without its dot.
    if (extension.empty() || !getFileExtension(path).empty())
        return path;
    return path + "." + extension;
}

std::optional<std::string> WxUserPrompter::chooseSavePath(const SaveDialogRequest& request) {
    // The program is ending without questions.
    if (CMessageBoxDialog::refusing())
        return std::nullopt;
    std::string folder = getDirectoryPart(request.initialPath);
    // Cut by length: the folder must be the leading part of initialPath, closing separator
    // included, or the name would begin with one.
    std::string name = request.initialPath.substr(folder.size());
    wxFileDialog dialog(owner_ != nullptr ? owner_ : CMessageBoxDialog::defaultOwner(),
                        wxString::FromUTF8(request.title), wxString::FromUTF8(folder),
                        wxString::FromUTF8(name), wxString::FromUTF8(dialogFilter(request.filter)),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    // Any answer but Yes below comes back to this condition and shows the same dialog again.
    while (dialog.ShowModal() == wxID_OK) {
        std::string chosen = dialog.GetPath().utf8_string();
        std::string path = withDefaultExtension(chosen, request.defaultExtension);
        std::error_code error;
        // The dialog asked about the name as typed; a name the extension completed is asked here.
        if (path != chosen && std::filesystem::exists(path, error) &&
            ask(loadResourceString(kConfirmOverwrite) + "\n" + path, PromptButtons::YesNo,
                PromptIcon::Question) != PromptAnswer::Yes)
            continue;
        return path;
    }
    return std::nullopt;
}

} // namespace talvor
