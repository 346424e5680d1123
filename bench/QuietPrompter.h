#pragma once

#include "project/model/UserPrompter.h"

#include <iostream>
#include <optional>
#include <string>

namespace talvor {

// The benchmarks' user: answers No, chooses no file, and prints what the model tells the user.
namespace bench {

class QuietPrompter : public talvor::UserPrompter {
public:
    talvor::PromptAnswer ask(const std::string&, talvor::PromptButtons, talvor::PromptIcon) override {
        return talvor::PromptAnswer::No;
    }
    talvor::PromptWithCheckBox askWithCheckBox(const std::string&, const std::string&,
                                               talvor::PromptIcon) override {
        return {};
    }
    std::optional<std::string> chooseSavePath(const talvor::SaveDialogRequest&) override {
        return std::nullopt;
    }
    void inform(const std::string& message, talvor::PromptIcon) override { std::cerr << message << '\n'; }
};

} // namespace bench

} // namespace talvor
