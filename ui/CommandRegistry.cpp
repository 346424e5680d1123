#include "ui/CommandRegistry.h"

#include <algorithm>

namespace talvor {

void CommandRegistry::add(unsigned id, const void* owner, Handler handler, Update update) {
    auto& entries = commands_[id];
    // One registration per owner and command: registering again replaces it and makes it newest.
    std::erase_if(entries, [owner](const Entry& entry) { return entry.owner == owner; });
    entries.push_back(Entry{owner, std::move(handler), std::move(update)});
}

void CommandRegistry::removeOwner(const void* owner) {
    for (auto it = commands_.begin(); it != commands_.end();) {
        std::erase_if(it->second, [owner](const Entry& entry) { return entry.owner == owner; });
        it = it->second.empty() ? commands_.erase(it) : std::next(it);
    }
}

bool CommandRegistry::has(unsigned id) const {
    return commands_.find(id) != commands_.end();
}

bool CommandRegistry::execute(unsigned id) const {
    auto found = commands_.find(id);
    if (found == commands_.end() || !found->second.back().handler)
        return false;
    // A copy: the handler may register or remove commands (a view closing itself).
    Handler handler = found->second.back().handler;
    handler();
    return true;
}

CommandState CommandRegistry::state(unsigned id, const UiState& ui) const {
    auto found = commands_.find(id);
    if (found == commands_.end())
        return CommandState{.enabled = false, .checked = false, .text = std::nullopt};
    const Entry& entry = found->second.back();
    return entry.update ? entry.update(ui) : CommandState{};
}

} // namespace talvor
