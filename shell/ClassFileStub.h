#pragma once

#include <optional>
#include <string>

// A compiled class opened as a file (File > Open, a hand-over, the project tree): what the program
// knows of it, written as Java source, for a read-only editor. The class is read from the file and
// placed, for the time the text is made, in its package of the index given, so that its supertypes
// and member types resolve there; a package made only for it goes again.
namespace talvor {

class PackageManager;

class ClassFileStub {
public:
    // The source text, or nothing (with the reason) when the file cannot be read or is no class file.
    // Takes the symbol database's write lock.
    static std::optional<std::string> sourceOf(const std::string& classFile, PackageManager& index,
                                               std::string* error = nullptr);
    // The package of a class from its dotted qualified name and its binary name (the file's base
    // name, "Outer$Inner" for a member class): the qualified name without as many last names as the
    // binary name has parts, "a.b" for "a.b.Outer.Inner"; empty for none.
    static std::string packageNameOf(const std::string& qualifiedName, const std::string& binaryName);
    // The name its editor carries: the file and the source file it stands for ("…/C.class!/C.java").
    static std::string documentName(const std::string& classFile);
};

} // namespace talvor
