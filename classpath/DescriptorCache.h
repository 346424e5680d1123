#pragma once

#include "symbols/DescriptorTypes.h"
#include "symbols/TypeSpec.h"

#include <string_view>

namespace talvor {

// The types of the member descriptors this thread read lately, by the descriptor's bytes in the
// class file (modified UTF-8): a JDK's 300,000 members repeat a few tens of thousands of
// descriptors, and decoding and parsing each again was a tenth of reading a class.
class DescriptorCache {
public:
    // A method descriptor's shared parameter types (null for none) and result type; false, with
    // both untouched, when DescriptorTypes::read refuses the decoded text.
    static bool readMethod(std::string_view bytes, DescriptorTypes::Ref& parameters, TypeSpec& result);
    // A field descriptor's type; kind None when TypeSpec::fromFieldDescriptor refuses it.
    static TypeSpec readField(std::string_view bytes);
};

} // namespace talvor
