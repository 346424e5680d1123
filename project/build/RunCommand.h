#pragma once

#include "project/build/CommandSpec.h"

#include <optional>
#include <string>

// A run profile's command, or why there is none.
namespace talvor {

struct RunCommand {
    std::optional<CommandSpec> command;
    // For the user when there is no command; empty when the profile has nothing to run by itself.
    std::string error;

    static RunCommand failed(std::string error) { return {std::nullopt, std::move(error)}; }
};

} // namespace talvor
