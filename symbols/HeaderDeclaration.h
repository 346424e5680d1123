#pragma once

#include "core/Object.h"
#include "core/String.h"

#include <string>
#include <vector>

namespace talvor {

// A dotted Java name of a file's header as written: one part per identifier, in source order. The
// package and import clauses are its subclasses; an annotation's name uses it plainly.
class HeaderDeclaration : public Object {
public:
    HeaderDeclaration() = default;
    ~HeaderDeclaration() override = default;

    // Appends one part given in `codePage` (0 the system's, 65001 UTF-8).
    void addNamePart(const std::string& text, unsigned codePage);
    // Appends one part already in the model's text.
    void addNamePart(const String& part);

    // The parts joined with "."; empty (not null) without parts.
    String getName() const;
    const std::vector<String>& getNameParts() const { return nameParts; }
    int getNamePartCount() const { return static_cast<int>(nameParts.size()); }

    // Where the clause stands in its file; 0 when it was not read from one.
    int line = 0;
    int column = 0;

protected:
    std::vector<String> nameParts;
};

} // namespace talvor
