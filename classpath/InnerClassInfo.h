#pragma once

#include "core/Object.h"
#include "core/String.h"

#include <cstdint>

namespace talvor {

// One record of a class's InnerClasses attribute. Its names are numbers of the shared class-file
// texts (InternedPoolText): a kept JDK has tens of thousands of records.
class InnerClassInfo : public Object {
public:
    // The names as numbers of shared texts, or kNullText for a null one.
    InnerClassInfo(std::uint32_t inner, std::uint32_t outer, std::uint32_t simple, std::uint16_t flags);
    static constexpr std::uint32_t kNullText = 0xFFFFFFFFU;

    // The nested class as its outer class's declaration text lists it, e.g.
    // "public static class Entry { file name: java/util/Map$Entry.class }".
    String toString() const override;

    // Internal names (with '/' and '$'); NullString when the record's index is 0.
    String innerClassName() const;
    // NullString for local and anonymous classes.
    String outerClassName() const;
    // NullString for anonymous classes.
    String simpleName() const;
    // Whether innerClassName() is not null and equals `name`.
    bool namesInnerClass(const String& name) const;

    std::uint16_t accessFlags;

private:
    std::uint32_t inner_;
    std::uint32_t outer_;
    std::uint32_t simple_;
};

} // namespace talvor
