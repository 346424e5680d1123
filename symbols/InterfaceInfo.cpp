#include "symbols/InterfaceInfo.h"

#include "symbols/JavaModifiers.h"

InterfaceInfo::InterfaceInfo() {
    superclassName = javaLangObject();
    modifiers.set(JavaModifiers::Interface);
}

LSymbol* InterfaceInfo::newInstance() const {
    return new InterfaceInfo();
}
