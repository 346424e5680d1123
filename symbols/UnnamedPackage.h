#pragma once

#include "symbols/LSymbol.h"

namespace talvor {

// The unnamed package while no package layer is installed (tools and tests of the model alone):
// a symbol named "" that is its own package.
class UnnamedPackage : public LSymbol {
public:
    UnnamedPackage();

    LSymbol* getPackage() const override;
};

} // namespace talvor
