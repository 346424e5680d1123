#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The source roots of a tree of Java files that is already there (a library made into a project):
// each .java file lies in its root's folder followed by its package's folders, so its root is its
// folder without the folders its package declaration names (src/main/java for
// src/main/java/org/x/A.java declaring org.x). The new-project wizard offers them in place of its
// default source folder.
namespace talvor {

class SourceRootFinder {
public:
    // The dotted name the text's package declaration gives; empty for the unnamed package or a text
    // the Java lexer cannot read that far.
    static std::string declaredPackage(std::string_view text);
    // The roots below (or at) the folder, sorted. Hidden folders and folder links are not entered;
    // a folder below a root found is not searched again. At most fileLimit files are read and
    // as many folders listed.
    static std::vector<std::string> findRoots(const std::string& folder, std::size_t fileLimit = 20000);
    // Whether a .java file lies at or below the folder (hidden folders and links left out).
    static bool holdsJavaSources(const std::string& folder);
};

} // namespace talvor
