#pragma once

#include "project/model/UserPrompter.h"

class wxWindow;

// The model's questions as message boxes and file dialogs over the main window, until the UI
// foundation's prompter takes over. UI thread only.
namespace talvor {

class ShellPrompter : public UserPrompter {
public:
    PromptAnswer ask(const std::string& message, PromptButtons buttons, PromptIcon icon) override;
    PromptWithCheckBox askWithCheckBox(const std::string& message, const std::string& checkLabel,
                                       PromptIcon icon) override;
    std::optional<std::string> chooseSavePath(const SaveDialogRequest& request) override;
    void inform(const std::string& message, PromptIcon icon) override;

private:
    static wxWindow* owner();
};

} // namespace talvor
