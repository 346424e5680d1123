/*
 * Turns the model's prompts into modal wxWidgets dialogs and maps their results back to the
 * model's answer types. Each call builds its dialog on the stack over the current top window, and
 * blocks until the user closes it.
 */
#include "shell/wx/ShellPrompter.h"

#include "core/PathUtils.h"

#include <filesystem>

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/richmsgdlg.h>

namespace talvor {

namespace {

long iconStyle(PromptIcon icon) {
    switch (icon) {
    case PromptIcon::Information:
        return wxICON_INFORMATION;
    case PromptIcon::Exclamation:
        return wxICON_WARNING;
    case PromptIcon::Question:
        return wxICON_QUESTION;
    case PromptIcon::Error:
        return wxICON_ERROR;
    }
    // Reached just for a value outside the enumeration, which is shown as information.
    return wxICON_INFORMATION;
}

} // namespace

// Null before the application object or its window exists; the dialog then opens without a parent.
wxWindow* ShellPrompter::owner() {
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

// The button set is turned into style flags, and the pressed button's id is turned back into an
// answer. No to all has no button of its own: it is a No given with the check box ticked, and a
// Yes ignores the box.
PromptAnswer ShellPrompter::ask(const std::string& message, PromptButtons buttons, PromptIcon icon) {
    long style = iconStyle(icon);
    switch (buttons) {
    case PromptButtons::Ok:
        style |= wxOK;
        break;
    case PromptButtons::YesNo:
    case PromptButtons::YesNoNoToAll:
        style |= wxYES_NO;
        break;
    case PromptButtons::YesNoCancel:
        style |= wxYES_NO | wxCANCEL;
        break;
    case PromptButtons::OkCancel:
        style |= wxOK | wxCANCEL;
        break;
    }
    wxRichMessageDialog dialog(owner(), wxString::FromUTF8(message), wxEmptyString, style);
    if (buttons == PromptButtons::YesNoNoToAll) {
        dialog.ShowCheckBox("Answer No to the rest");
    }
    const int result = dialog.ShowModal();
    switch (result) {
    case wxID_YES:
        return PromptAnswer::Yes;
    case wxID_NO:
        return buttons == PromptButtons::YesNoNoToAll && dialog.IsCheckBoxChecked() ? PromptAnswer::NoToAll
                                                                                    : PromptAnswer::No;
    case wxID_OK:
        return PromptAnswer::Ok;
    // Any other result, such as the Cancel button's, counts as Cancel.
    default:
        return PromptAnswer::Cancel;
    }
}

PromptWithCheckBox ShellPrompter::askWithCheckBox(const std::string& message, const std::string& checkLabel,
                                                  PromptIcon icon) {
    wxRichMessageDialog dialog(owner(), wxString::FromUTF8(message), wxEmptyString,
                               wxYES_NO | iconStyle(icon));
    dialog.ShowCheckBox(wxString::FromUTF8(checkLabel));
    PromptWithCheckBox result;
    // Everything but Yes is taken as No, so callers get one of two answers here.
    result.answer = dialog.ShowModal() == wxID_YES ? PromptAnswer::Yes : PromptAnswer::No;
    // The box is read whichever button was pressed, so it can be ticked along with a No.
    result.checked = dialog.IsCheckBoxChecked();
    return result;
}

std::optional<std::string> ShellPrompter::chooseSavePath(const SaveDialogRequest& request) {
    // wxWidgets wants description and pattern pairs with no bar at the end, so trailing bars are
    // cut. For "Text|*.txt||" the loop leaves "Text|*.txt|" and the last step leaves "Text|*.txt".
    // An empty filter passes through untouched.
    std::string filter = request.filter;
    while (filter.size() >= 2 && filter.compare(filter.size() - 2, 2, "||") == 0) {
        filter.resize(filter.size() - 1);
    }
    if (!filter.empty() && filter.back() == '|') {
        filter.pop_back();
    }
    // The initial path is split in two: its directory part sets the starting folder, its last
    // component the suggested name.
    wxFileDialog dialog(owner(), "Save As", wxString::FromUTF8(getDirectoryPart(request.initialPath)),
                        wxString::FromUTF8(std::filesystem::path(request.initialPath).filename().string()),
                        wxString::FromUTF8(filter), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) {
        return std::nullopt;
    }
    std::string path = dialog.GetPath().utf8_string();
    // The default extension is given without its dot: "notes" with "txt" becomes "notes.txt",
    // while a name that already has an extension is kept.
    if (!request.defaultExtension.empty() && getFileExtension(path).empty()) {
        path += "." + request.defaultExtension;
    }
    return path;
}

void ShellPrompter::inform(const std::string& message, PromptIcon icon) {
    wxRichMessageDialog(owner(), wxString::FromUTF8(message), wxEmptyString, wxOK | iconStyle(icon))
        .ShowModal();
}

} // namespace talvor
