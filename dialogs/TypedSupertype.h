#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvor {

// A supertype as the user types it into the class wizard: a class name, simple or qualified, with
// type arguments where its class is generic ("lib.Base<String>", "Map<String, List<Integer>>",
// "Holder<int[]>"). A wildcard is no supertype's argument (javac refuses it), so none is taken.
struct TypedSupertype {
    std::string name;
    std::vector<TypedSupertype> arguments;
    int dimensions = 0;

    // Nothing when the text is no such type.
    static std::optional<TypedSupertype> parse(std::string_view text);
    // The text again, in one spelling: "Map<String, List<Integer>>".
    std::string text() const;
};

} // namespace talvor
