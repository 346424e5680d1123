#pragma once

#include "classpath/SharedBytes.h"
#include "core/Object.h"
#include "core/String.h"

// An attribute of a class, field, method or Code attribute that is kept as its raw body (a Signature
// attribute keeps the signature text itself, UTF-8: the pool its index points into is dropped).
class AttributeInfo : public Object {
public:
    AttributeInfo(const String& attributeName, const SharedBytes& body);

    String name;
    // Exactly attribute_length bytes (a Signature: its text).
    SharedBytes data;
};
