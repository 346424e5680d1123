#pragma once

#include <set>
#include <string>
#include <string_view>

namespace talvor {

// The simple names a Java text writes, read from its characters alone, so that nothing the parser
// skipped (newer syntax, errors) is missed: every identifier of the code outside comments, literals
// and the package and import statements, and the names the documentation comments refer to
// ({@link X}, {@linkplain X}, {@value X}, @see X, @throws X, @exception X: the first part of X, and
// the parameter types of a method X names).
class JavaNameScan {
public:
    explicit JavaNameScan(std::string_view text);

    const std::set<std::string, std::less<>>& codeNames() const { return codeNames_; }
    const std::set<std::string, std::less<>>& docNames() const { return docNames_; }
    // In the code or in a documentation reference.
    bool mentions(std::string_view name) const;

private:
    void scanDocComment(std::string_view comment);

    std::set<std::string, std::less<>> codeNames_;
    std::set<std::string, std::less<>> docNames_;
};

} // namespace talvor
