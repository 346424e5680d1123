#pragma once

#include "project/model/UserPrompter.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>

namespace talvor {

namespace testsupport {

// Answers the model's questions from a script of expected (message, answer) pairs, in order. A
// question or message that is not the next one expected fails the test, and so does an expected one
// that never came.
class ScriptedPrompter : public talvor::UserPrompter {
public:
    ~ScriptedPrompter() override {
        for (const Step& step : script_)
            ADD_FAILURE() << "expected but never shown: " << step.message;
    }

    // A question with buttons; with an empty text any question is taken (see lastMessage()).
    ScriptedPrompter& expectQuestion(const std::string& message, talvor::PromptAnswer answer) {
        script_.push_back({Kind::Question, message, answer, false, std::nullopt});
        return *this;
    }
    // A Yes/No question with a check box, answered with the box ticked or not.
    ScriptedPrompter& expectCheckQuestion(const std::string& message, talvor::PromptAnswer answer,
                                          bool checked) {
        script_.push_back({Kind::CheckQuestion, message, answer, checked, std::nullopt});
        return *this;
    }
    // A save dialog, answered with a path or (nullopt) cancelled; with a title, only a dialog of that title.
    ScriptedPrompter& expectSavePath(std::optional<std::string> path, const std::string& title = {}) {
        script_.push_back({Kind::SavePath, title, talvor::PromptAnswer::Ok, false, std::move(path)});
        return *this;
    }
    // A message; with an empty text any message is taken (for texts that hold system error texts),
    // and its text is kept in lastMessage().
    ScriptedPrompter& expectMessage(const std::string& message) {
        script_.push_back({Kind::Message, message, talvor::PromptAnswer::Ok, false, std::nullopt});
        return *this;
    }

    // A masked password question, answered with the text or (nullopt) cancelled.
    ScriptedPrompter& expectPassword(const std::string& message, std::optional<std::string> answer) {
        script_.push_back({Kind::Password, message, talvor::PromptAnswer::Ok, false, std::move(answer)});
        return *this;
    }

    bool done() const { return script_.empty(); }
    const std::string& lastMessage() const { return lastMessage_; }

    talvor::PromptAnswer ask(const std::string& message, talvor::PromptButtons, talvor::PromptIcon) override {
        return take(Kind::Question, message).answer;
    }
    talvor::PromptWithCheckBox askWithCheckBox(const std::string& message, const std::string&,
                                               talvor::PromptIcon) override {
        const Step step = take(Kind::CheckQuestion, message);
        return {step.answer, step.checked};
    }
    std::optional<std::string> chooseSavePath(const talvor::SaveDialogRequest& request) override {
        return take(Kind::SavePath, request.title).path;
    }
    void inform(const std::string& message, talvor::PromptIcon) override { take(Kind::Message, message); }
    std::optional<std::string> askPassword(const std::string& message) override {
        return take(Kind::Password, message).path;
    }

private:
    enum class Kind { Question, CheckQuestion, SavePath, Message, Password };
    struct Step {
        Kind kind;
        std::string message;
        talvor::PromptAnswer answer;
        bool checked;
        std::optional<std::string> path; // the chosen path, or the password given
    };

    Step take(Kind kind, const std::string& message) {
        lastMessage_ = message;
        if (script_.empty()) {
            ADD_FAILURE() << "unexpected: " << message;
            return {kind, message, talvor::PromptAnswer::No, false, std::nullopt};
        }
        Step step = script_.front();
        script_.pop_front();
        const bool matches = step.kind == kind && (step.message == message || step.message.empty());
        if (!matches) {
            ADD_FAILURE() << "expected: " << step.message << "\n     got: " << message;
            return {kind, message, talvor::PromptAnswer::No, false, std::nullopt};
        }
        return step;
    }

    std::deque<Step> script_;
    std::string lastMessage_;
};

} // namespace testsupport

} // namespace talvor
