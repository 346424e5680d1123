#pragma once

#include "resources/CommandId.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The Window menu's ten document slots: "1 Title" ... for the first ten open documents in the
// frame's order, the rest hidden.
namespace talvor {

class WindowMenuSlots {
public:
    static constexpr int kFirstId = resources::kCmdWindowFirst;
    static constexpr int kSlotCount = 10;

    struct Slot {
        int commandId = 0;
        std::string caption;
        bool shown = false;
    };

    static std::vector<Slot> fill(const std::vector<std::string>& documentTitles);
    // The open document a slot command stands for; nothing for another id.
    static std::optional<std::size_t> documentIndex(int commandId);
};

} // namespace talvor
