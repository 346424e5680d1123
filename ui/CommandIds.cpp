/*
 * Maps command numbers to window ids and back by ranges: low numbers and the language block pass
 * unchanged, two higher blocks are shifted down. The two functions are inverses, so a changed
 * range has to change in both.
 */
#include "ui/CommandIds.h"

namespace talvor {

namespace {

constexpr int kStandardBase = 27000;
constexpr unsigned kStandardFirst = 57344;
constexpr unsigned kStandardCount = 1024;
constexpr int kLanguageFirst = 28416;
constexpr int kLanguageEnd = 28672;
constexpr int kCommandBase = 28672;
constexpr unsigned kCommandFirst = 32768;
constexpr unsigned kCommandCount = 32767 - kCommandBase; // ends at window id 32766

} // namespace

int windowIdOfCommand(unsigned command) {
    if (command == 0)
        return -1;
    if (command < static_cast<unsigned>(kStandardBase))
        return static_cast<int>(command);
    if (command >= static_cast<unsigned>(kLanguageFirst) && command < static_cast<unsigned>(kLanguageEnd))
        return static_cast<int>(command);
    // Command 57345 becomes 27001, and commandOfWindowId adds the same offset back.
    if (command >= kStandardFirst && command < kStandardFirst + kStandardCount)
        return kStandardBase + static_cast<int>(command - kStandardFirst);
    if (command >= kCommandFirst && command < kCommandFirst + kCommandCount)
        return kCommandBase + static_cast<int>(command - kCommandFirst);
    // Numbers from 27000 to 28415 end here too: passing 27000 through would collide with the
    // window id of command 57344.
    return -1;
}

unsigned commandOfWindowId(int windowId) {
    if (windowId <= 0 || windowId >= 32767)
        return 0;
    if (windowId < kStandardBase)
        return static_cast<unsigned>(windowId);
    if (windowId < kStandardBase + static_cast<int>(kStandardCount) && windowId < kLanguageFirst)
        return kStandardFirst + static_cast<unsigned>(windowId - kStandardBase);
    if (windowId >= kLanguageFirst && windowId < kLanguageEnd)
        return static_cast<unsigned>(windowId);
    if (windowId >= kCommandBase)
        return kCommandFirst + static_cast<unsigned>(windowId - kCommandBase);
    // Ids 28024 to 28415, between the end of the standard block and the languages, stand for no
    // command.
    return 0;
}

} // namespace talvor
