#pragma once

#include "core/RefCount.h"
#include "symbols/HeaderDeclaration.h"

namespace talvor {

// One import clause: "*" is the last part of an on-demand import.
class ImportDeclaration : public HeaderDeclaration {
public:
    using Ref = antlr_improved::RefCount<ImportDeclaration>;

    ImportDeclaration() = default;
    ~ImportDeclaration() override = default;

    bool isStatic() const { return staticImport != 0; }
    bool isOnDemand() const;
    // A new declaration with the same parts, static flag and position.
    Ref copy() const;

    // 1 for "import static", else 0.
    int staticImport = 0;
};

} // namespace talvor
