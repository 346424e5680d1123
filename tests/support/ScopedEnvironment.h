/*
 * Lets a test change process environment variables and undoes the changes when the object dies.
 * Both ways of changing one first record the name's earlier value, and the destructor replays that
 * record.
 */
#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace talvor {

namespace testsupport {

// Sets or removes environment variables for a test and puts the old values back at the end.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

    void set(const std::string& name, const std::string& value) {
        remember(name);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    void unset(const std::string& name) {
        remember(name);
        ::unsetenv(name.c_str());
    }

private:
    void remember(const std::string& name) {
        // Only the first change of a name is recorded; a second would save the test's own value as
        // the old one.
        if (saved_.count(name) != 0)
            return;
        const char* value = std::getenv(name.c_str());
        // An unset variable is kept as nullopt, apart from one set to "", so the destructor knows
        // which to remove.
        saved_[name] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }

    std::map<std::string, std::optional<std::string>> saved_;
};

} // namespace testsupport

} // namespace talvor
