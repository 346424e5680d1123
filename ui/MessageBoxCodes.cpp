/*
 * Translates between the prompter's button sets and answers and the message box's own. A prompt's
 * buttons go out through messageBoxButtonsOf, and the number the box answers with comes back
 * through promptAnswerOf. The table in answersOf says which buttons a set holds, and
 * escapeAnswerOf searches that table instead of keeping its own, so the two cannot disagree.
 * Nothing here keeps state.
 */
#include "ui/MessageBoxCodes.h"

#include <algorithm>

namespace talvor {

MessageBoxButtons messageBoxButtonsOf(PromptButtons buttons) {
    switch (buttons) {
    case PromptButtons::Ok:
        return MessageBoxButtons::Ok;
    case PromptButtons::YesNo:
        return MessageBoxButtons::YesNo;
    case PromptButtons::YesNoCancel:
        return MessageBoxButtons::YesNoCancel;
    case PromptButtons::OkCancel:
        return MessageBoxButtons::OkCancel;
    case PromptButtons::YesNoNoToAll:
        return MessageBoxButtons::YesNoNoToAll;
    case PromptButtons::YesNoNoToAllCancel:
        return MessageBoxButtons::YesNoNoToAllCancel;
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return MessageBoxButtons::Ok;
}

PromptAnswer promptAnswerOf(int answer) {
    switch (answer) {
    case kAnswerOk:
        return PromptAnswer::Ok;
    case kAnswerYes:
        return PromptAnswer::Yes;
    case kAnswerNo:
        return PromptAnswer::No;
    case kAnswerNoToAll:
        return PromptAnswer::NoToAll;
    // Retry (4) and Ignore (5) would land here too, but no PromptButtons value maps to a set that
    // holds them.
    default:
        // Cancel, Abort and a box closed without an answer all stop what asked.
        return PromptAnswer::Cancel;
    }
}

std::vector<int> answersOf(MessageBoxButtons buttons) {
    switch (buttons) {
    case MessageBoxButtons::Ok:
        return {kAnswerOk};
    case MessageBoxButtons::OkCancel:
        return {kAnswerOk, kAnswerCancel};
    case MessageBoxButtons::AbortRetryIgnore:
        return {kAnswerAbort, kAnswerRetry, kAnswerIgnore};
    case MessageBoxButtons::YesNoCancel:
        return {kAnswerYes, kAnswerNo, kAnswerCancel};
    case MessageBoxButtons::YesNo:
        return {kAnswerYes, kAnswerNo};
    case MessageBoxButtons::RetryCancel:
        return {kAnswerRetry, kAnswerCancel};
    case MessageBoxButtons::YesNoNoToAll:
        return {kAnswerYes, kAnswerNo, kAnswerNoToAll};
    case MessageBoxButtons::YesNoNoToAllCancel:
        return {kAnswerYes, kAnswerNo, kAnswerNoToAll, kAnswerCancel};
    }
    return {kAnswerOk};
}

int escapeAnswerOf(MessageBoxButtons buttons) {
    std::vector<int> answers = answersOf(buttons);
    // The order is the preference: YesNoCancel gives Cancel (2) although it also holds No, and
    // YesNoNoToAll gives No (7), not 15.
    for (int wanted : {int(kAnswerCancel), int(kAnswerNo), int(kAnswerOk)}) {
        if (std::find(answers.begin(), answers.end(), wanted) != answers.end())
            return wanted;
    }
    return kAnswerNone;
}

} // namespace talvor
