#pragma once

#include "ui/CommandState.h"
#include "ui/UiState.h"

#include <functional>
#include <map>
#include <vector>

// Commands by id: what runs when the user picks one and how it shows (enabled, checked, its text).
// Areas (the frame, a pane, the active editor view) register their commands under an owner key and
// remove them together when they go; a command registered by several owners is handled by the
// newest registration, and the one before takes over again when that owner leaves (so the active
// view comes before the frame). UI thread only.
namespace talvor {

class CommandRegistry {
public:
    using Handler = std::function<void()>;
    using Update = std::function<CommandState(const UiState&)>;

    // Registers the command for the owner; an empty update means always enabled, unchecked.
    void add(unsigned id, const void* owner, Handler handler, Update update = {});
    // Removes every command of the owner.
    void removeOwner(const void* owner);

    bool has(unsigned id) const;
    // Runs the command's handler; false when no one handles it.
    bool execute(unsigned id) const;
    // The command's state; disabled when no one handles it.
    CommandState state(unsigned id, const UiState& ui) const;

private:
    struct Entry {
        const void* owner;
        Handler handler;
        Update update;
    };
    std::map<unsigned, std::vector<Entry>> commands_;
};

// The commands of one area: registered while the object lives, removed with it.
class CommandArea {
public:
    explicit CommandArea(CommandRegistry& registry) : registry_(registry) {}
    virtual ~CommandArea() { registry_.removeOwner(this); }
    CommandArea(const CommandArea&) = delete;
    CommandArea& operator=(const CommandArea&) = delete;

protected:
    void addCommand(unsigned id, CommandRegistry::Handler handler, CommandRegistry::Update update = {}) {
        registry_.add(id, this, std::move(handler), std::move(update));
    }
    CommandRegistry& registry() const { return registry_; }

private:
    CommandRegistry& registry_;
};

} // namespace talvor
