#include "classpath/AttributeInfo.h"

AttributeInfo::AttributeInfo(const String& attributeName, const SharedBytes& body)
    : name(attributeName), data(body) {}
