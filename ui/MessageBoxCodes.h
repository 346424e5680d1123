#pragma once

#include "project/model/UserPrompter.h"

#include <vector>

// The message box's button sets and answers. The answers keep the platform's numbers the texts
// and callers were written with; "No to all" answers 15.
namespace talvor {

enum class MessageBoxButtons {
    Ok,
    OkCancel,
    AbortRetryIgnore,
    YesNoCancel,
    YesNo,
    RetryCancel,
    YesNoNoToAll,
    YesNoNoToAllCancel
};

enum MessageBoxAnswer : int {
    kAnswerNone = 0,
    kAnswerOk = 1,
    kAnswerCancel = 2,
    kAnswerAbort = 3,
    kAnswerRetry = 4,
    kAnswerIgnore = 5,
    kAnswerYes = 6,
    kAnswerNo = 7,
    kAnswerNoToAll = 15,
};

MessageBoxButtons messageBoxButtonsOf(PromptButtons buttons);
PromptAnswer promptAnswerOf(int answer);
// The answers of the set's buttons, left to right.
std::vector<int> answersOf(MessageBoxButtons buttons);
// What Esc and the window's close box answer: Cancel, else No, else OK; kAnswerNone when the set
// has none of them (Abort, Retry, Ignore: the user must choose).
int escapeAnswerOf(MessageBoxButtons buttons);

} // namespace talvor
