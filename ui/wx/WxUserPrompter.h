#pragma once

#include "project/model/UserPrompter.h"

class wxWindow;

// The program's UserPrompter: questions and messages as CMessageBoxDialog boxes, file names
// through the desktop's save dialog. Owned by the shell; the owner window of each box follows the
// message box's own rule unless one is given.
namespace talvor {

class WxUserPrompter : public UserPrompter {
public:
    explicit WxUserPrompter(wxWindow* owner = nullptr) : owner_(owner) {}

    PromptAnswer ask(const std::string& message, PromptButtons buttons, PromptIcon icon) override;
    PromptWithCheckBox askWithCheckBox(const std::string& message, const std::string& checkLabel,
                                       PromptIcon icon) override;
    std::optional<std::string> chooseSavePath(const SaveDialogRequest& request) override;
    void inform(const std::string& message, PromptIcon icon) override;
    // A small dialog with a masked (wxTE_PASSWORD) field.
    std::optional<std::string> askPassword(const std::string& message) override;

    // The filter in the desktop dialog's form: "Text|*.a;*.b||" loses its closing "||".
    static std::string dialogFilter(const std::string& filter);
    // The chosen name with the default extension added when it has none.
    static std::string withDefaultExtension(const std::string& path, const std::string& extension);

private:
    wxWindow* owner_;
};

} // namespace talvor
