/*
 * Maps the open documents to consecutive command ids of the Window menu and back: fill gives slot
 * i the id kFirstId + i, and documentIndex subtracts kFirstId again.
 */
#include "shell/WindowMenuSlots.h"

namespace talvor {

std::vector<WindowMenuSlots::Slot> WindowMenuSlots::fill(const std::vector<std::string>& documentTitles) {
    std::vector<Slot> slots(kSlotCount);
    for (int i = 0; i < kSlotCount; ++i) {
        Slot& slot = slots[static_cast<std::size_t>(i)];
        slot.commandId = kFirstId + i;
        // With three titles, slots 0 to 2 get captions starting with 1 to 3, and the other seven
        // keep an empty caption and stay hidden.
        if (static_cast<std::size_t>(i) < documentTitles.size()) {
            slot.caption = std::to_string(i + 1) + " " + documentTitles[static_cast<std::size_t>(i)];
            slot.shown = true;
        }
    }
    return slots;
}

std::optional<std::size_t> WindowMenuSlots::documentIndex(int commandId) {
    if (commandId < kFirstId || commandId >= kFirstId + kSlotCount)
        return std::nullopt;
    return static_cast<std::size_t>(commandId - kFirstId);
}

} // namespace talvor
