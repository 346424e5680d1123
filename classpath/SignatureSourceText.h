#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvor {

// The Java source text of the generic signatures a class file's Signature attributes hold (the
// grammar of the class-file format's section on signatures), with qualified names whose parts are
// joined by "." ("java.util.Map.Entry<K, V>", "Outer<T>.Inner<U>", "List<? extends T>[]").
// Signatures come from files anyone may write: a text that does not follow the grammar, or one
// whose types nest deeper than any source would, gives nothing, and the caller keeps the erased
// types of the descriptor.
class SignatureSourceText {
public:
    struct ClassHead {
        // "<T extends Object & Comparable<? super T>, U>"; empty for a class without type parameters.
        std::string typeParameters;
        // Their names: "T", "U".
        std::vector<std::string> typeVariables;
        std::string superclass;
        std::vector<std::string> interfaces;
    };
    struct Method {
        // As ClassHead's.
        std::string typeParameters;
        std::vector<std::string> typeVariables;
        std::vector<std::string> parameters;
        // "void" for none.
        std::string result;
        // Empty when the signature names no thrown type (the Exceptions attribute then says them).
        std::vector<std::string> thrown;
    };

    static std::optional<ClassHead> classHead(std::string_view signature);
    static std::optional<Method> method(std::string_view signature);
    static std::optional<std::string> fieldType(std::string_view signature);
};

} // namespace talvor
