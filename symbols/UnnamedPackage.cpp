/*
 * Builds a symbol whose package is itself, handed out non-const from a const method.
 */
#include "symbols/UnnamedPackage.h"

namespace talvor {

UnnamedPackage::UnnamedPackage() {
    name = makeEmptyString();
}

LSymbol* UnnamedPackage::getPackage() const {
    return const_cast<UnnamedPackage*>(this);
}

} // namespace talvor
