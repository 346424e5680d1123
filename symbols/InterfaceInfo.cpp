/*
 * Gives new interfaces their superclass name and modifier bit.
 */
#include "symbols/InterfaceInfo.h"

#include "symbols/JavaModifiers.h"

namespace talvor {

InterfaceInfo::InterfaceInfo() {
    superclassName = javaLangObject();
    modifiers.set(JavaModifiers::Interface);
}

// Copies no state from this object.
LSymbol* InterfaceInfo::newInstance() const {
    return new InterfaceInfo();
}

} // namespace talvor
