#pragma once

#include "symbols/ClassInfo.h"

namespace talvor {

// An interface: carries the interface modifier bit.
class InterfaceInfo : public ClassInfo {
public:
    InterfaceInfo();

    LSymbol* newInstance() const override;
};

} // namespace talvor
