#pragma once

#include "symbols/HeaderDeclaration.h"

namespace talvor {

// The package clause of a source file.
class PackageDeclaration : public HeaderDeclaration {
public:
    PackageDeclaration() = default;
    ~PackageDeclaration() override = default;
};

} // namespace talvor
