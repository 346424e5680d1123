/*
 * Exercises how command ids reach their handlers. Areas built on one registry add a handler and,
 * if they wish, a function that derives the command's state from a UiState; the newest area
 * holding an id both runs it and reports its state. An area's registrations end with its lifetime,
 * so the nested scope here decides who answers. The last test stands apart and checks how message
 * box answers, button sets and prompt answers convert into one another.
 */
#include "ui/CommandRegistry.h"
#include "ui/MessageBoxCodes.h"

#include <gtest/gtest.h>

#include <vector>

namespace talvor {

namespace {

// Plays the lower area: copy comes without a state function, while build is enabled just when a
// project is active and no build is running.
class FrameCommands : public CommandArea {
public:
    FrameCommands(CommandRegistry& registry, std::vector<std::string>& log) : CommandArea(registry) {
        addCommand(33042, [&log] { log.push_back("frame copy"); });
        addCommand(
            32850, [&log] { log.push_back("build"); },
            [](const UiState& ui) {
                return CommandState{
                    .enabled = ui.projectActive && !ui.building, .checked = false, .text = std::nullopt};
            });
    }
};

// Claims 33042 as well, so it covers the frame's copy for as long as it lives, with a state that
// depends on the selection flag.
class ViewCommands : public CommandArea {
public:
    ViewCommands(CommandRegistry& registry, std::vector<std::string>& log) : CommandArea(registry) {
        addCommand(
            33042, [&log] { log.push_back("view copy"); },
            [](const UiState& ui) {
                return CommandState{.enabled = ui.has("selection"), .checked = false, .text = "Copy Text"};
            });
    }
};

} // namespace

// The newest area handles a shared command; when it goes, the one below takes over again.
TEST(CommandRegistryTest, NewestOwnerHandlesUntilItLeaves) {
    // The registry and the log are declared before the areas, so they outlive the handlers that
    // refer to them.
    CommandRegistry registry;
    std::vector<std::string> log;
    UiState ui;
    FrameCommands frame(registry, log);
    EXPECT_TRUE(registry.execute(33042));
    {
        ViewCommands view(registry, log);
        EXPECT_TRUE(registry.execute(33042));
        // The handler ran just above although the state says disabled: execute takes no UiState
        // and does not consult the state function.
        EXPECT_FALSE(registry.state(33042, ui).enabled);
        ui.flags.insert("selection");
        EXPECT_EQ(registry.state(33042, ui),
                  (CommandState{.enabled = true, .checked = false, .text = "Copy Text"}));
    }
    EXPECT_TRUE(registry.execute(33042));
    EXPECT_EQ(log, (std::vector<std::string>{"frame copy", "view copy", "frame copy"}));
    // The selection flag is still set, yet the view's text is gone: the frame gave no state
    // function, so the default state comes back.
    EXPECT_EQ(registry.state(33042, ui), CommandState{});
}

TEST(CommandRegistryTest, PredicatesReadTheStateAndUnhandledCommandsAreDisabled) {
    CommandRegistry registry;
    std::vector<std::string> log;
    FrameCommands frame(registry, log);
    UiState ui;
    EXPECT_FALSE(registry.state(32850, ui).enabled);
    ui.projectActive = true;
    EXPECT_TRUE(registry.state(32850, ui).enabled);
    ui.building = true;
    EXPECT_FALSE(registry.state(32850, ui).enabled);

    EXPECT_FALSE(registry.has(33291));
    EXPECT_FALSE(registry.state(33291, ui).enabled);
    EXPECT_FALSE(registry.execute(33291));
}

// A handler may remove its own area (a view closing itself) while it runs.
TEST(CommandRegistryTest, HandlerMayRemoveItsOwner) {
    CommandRegistry registry;
    int owner = 0;
    int runs = 0;
    // The handlers add different amounts, so the total tells which ran: 1 for the first, 10 for
    // the second, 11 for both.
    registry.add(33027, &owner, [&] {
        ++runs;
        registry.removeOwner(&owner);
    });
    registry.add(33027, &owner, [&] {
        runs += 10;
        registry.removeOwner(&owner);
    });
    EXPECT_TRUE(registry.execute(33027));
    EXPECT_EQ(runs, 10); // registering again replaced the first handler
    EXPECT_FALSE(registry.has(33027));
}

TEST(MessageBoxCodesTest, AnswersMapToPromptAnswers) {
    EXPECT_EQ(promptAnswerOf(kAnswerNoToAll), PromptAnswer::NoToAll);
    EXPECT_EQ(promptAnswerOf(15), PromptAnswer::NoToAll);
    EXPECT_EQ(promptAnswerOf(kAnswerYes), PromptAnswer::Yes);
    EXPECT_EQ(promptAnswerOf(kAnswerNo), PromptAnswer::No);
    EXPECT_EQ(promptAnswerOf(kAnswerOk), PromptAnswer::Ok);
    EXPECT_EQ(promptAnswerOf(kAnswerCancel), PromptAnswer::Cancel);
    // A box that ends without an answer counts as Cancel, never as consent.
    EXPECT_EQ(promptAnswerOf(kAnswerNone), PromptAnswer::Cancel);

    EXPECT_EQ(answersOf(messageBoxButtonsOf(PromptButtons::YesNoNoToAll)),
              (std::vector<int>{kAnswerYes, kAnswerNo, kAnswerNoToAll}));
    // The exit question over an unsaved document: Cancel is offered, and Esc is Cancel, never No.
    EXPECT_EQ(answersOf(messageBoxButtonsOf(PromptButtons::YesNoNoToAllCancel)),
              (std::vector<int>{kAnswerYes, kAnswerNo, kAnswerNoToAll, kAnswerCancel}));
    EXPECT_EQ(escapeAnswerOf(MessageBoxButtons::YesNoNoToAllCancel), kAnswerCancel);
    EXPECT_EQ(escapeAnswerOf(MessageBoxButtons::YesNoCancel), kAnswerCancel);
    EXPECT_EQ(escapeAnswerOf(MessageBoxButtons::YesNo), kAnswerNo);
    EXPECT_EQ(escapeAnswerOf(MessageBoxButtons::Ok), kAnswerOk);
    // Esc stands for none of these three buttons, so the result is no answer.
    EXPECT_EQ(escapeAnswerOf(MessageBoxButtons::AbortRetryIgnore), kAnswerNone);
}

} // namespace talvor
