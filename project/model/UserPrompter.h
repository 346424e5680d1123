#pragma once

#include <optional>
#include <string>

// The questions and messages the project model puts to the user. The shell shows them as message
// boxes and file dialogs; tests answer them from a script. Texts arrive complete (inserts placed).
namespace talvor {

enum class PromptIcon { Information, Exclamation, Question, Error };
// YesNoNoToAll: No to all answers No for the questions of the same kind that would follow;
// YesNoNoToAllCancel adds Cancel, which stops what asked.
enum class PromptButtons { Ok, YesNo, YesNoCancel, OkCancel, YesNoNoToAll, YesNoNoToAllCancel };
enum class PromptAnswer { Ok, Yes, No, Cancel, NoToAll };

struct PromptWithCheckBox {
    PromptAnswer answer = PromptAnswer::No;
    bool checked = false;
};

struct SaveDialogRequest {
    std::string initialPath;
    std::string defaultExtension; // without the dot
    std::string filter;           // "Project Files (*.cpj)|*.cpj||"
    std::string title;            // what the file is chosen for, as its command says: "Save Shop.cpj as"
};

class UserPrompter {
public:
    virtual ~UserPrompter() = default;

    virtual PromptAnswer ask(const std::string& message, PromptButtons buttons, PromptIcon icon) = 0;
    // Yes and No with a check box that starts unchecked.
    virtual PromptWithCheckBox askWithCheckBox(const std::string& message, const std::string& checkLabel,
                                               PromptIcon icon) = 0;
    // A save dialog that asks before replacing a file; nothing when the user cancels.
    virtual std::optional<std::string> chooseSavePath(const SaveDialogRequest& request) = 0;
    // A message with only an OK button.
    virtual void inform(const std::string& message, PromptIcon icon) = 0;
    // A secret typed into a masked field (OK with an empty field gives ""); nothing when the user
    // cancels. A prompter that has no way to ask for one answers as a cancel.
    virtual std::optional<std::string> askPassword(const std::string& message) {
        (void)message;
        return std::nullopt;
    }
};

} // namespace talvor
