#include "symbols/UnnamedPackage.h"

UnnamedPackage::UnnamedPackage() {
    name = makeEmptyString();
}

LSymbol* UnnamedPackage::getPackage() const {
    return const_cast<UnnamedPackage*>(this);
}
