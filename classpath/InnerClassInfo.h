#pragma once

#include "core/Object.h"
#include "core/String.h"

#include <cstdint>

// One record of a class's InnerClasses attribute.
class InnerClassInfo : public Object {
public:
    InnerClassInfo(const String& inner, const String& outer, const String& simple, std::uint16_t flags);

    // The nested class as its outer class's declaration text lists it, e.g.
    // "public static class Entry { file name: java/util/Map$Entry.class }".
    String toString() const override;

    // Internal names (with '/' and '$'); NullString when the record's index is 0.
    String innerClassName;
    String outerClassName; // NullString for local and anonymous classes
    String simpleName;     // NullString for anonymous classes
    std::uint16_t accessFlags;
};
