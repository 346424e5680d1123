#pragma once

#include <optional>
#include <string>

// How a command shows in the menus and toolbars right now.
namespace talvor {

struct CommandState {
    bool enabled = true;
    bool checked = false;
    std::optional<std::string> text; // a new menu text (UTF-8); nothing keeps the table's label

    bool operator==(const CommandState&) const = default;
};

} // namespace talvor
