#pragma once

#include "core/Object.h"
#include "core/RefCount.h"
#include "symbols/TypeSpec.h"

#include <cstdint>
#include <string_view>

namespace talvor {

// The parameter types of a method descriptor ("(ILjava/lang/String;)"), read once for the process
// and shared by every class-file method with those parameters: a JDK has some 140,000 methods with
// parameters and only 24,000 distinct parameter lists among them. Never changed once made, so any
// thread may read it; the record and its types are one allocation.
class DescriptorTypes : public Object {
public:
    using Ref = antlr_improved::RefCount<DescriptorTypes>;

    // Reads a method descriptor ("(ILjava/lang/String;)V"): the shared parameter types (null for
    // none) and the result type. False, with both untouched, when the text is not a method
    // descriptor that ends after its result type. Safe from any thread.
    static bool read(std::u16string_view descriptor, Ref& parameters, TypeSpec& returnType);

    DescriptorTypes(const DescriptorTypes&) = delete;
    DescriptorTypes& operator=(const DescriptorTypes&) = delete;
    ~DescriptorTypes() override;
    // Pairs with the allocation of the record, which is larger than the object.
    static void operator delete(void* memory) { ::operator delete(memory); }

    std::uint16_t parameterCount() const { return count_; }
    // The parameter types, parameterCount() of them; valid while the record is.
    const TypeSpec* parameters() const { return reinterpret_cast<const TypeSpec*>(this + 1); }
    // The descriptor's parameter part, parentheses included.
    std::u16string_view text() const;

private:
    DescriptorTypes(std::u16string_view parameterText, const TypeSpec* types, std::uint16_t count);
    template <class T, class... Args>
    friend T* newWithTail(std::size_t tailBytes, Args&&... args);
    static Ref make(std::u16string_view parameterText, const std::vector<TypeSpec>& types);

    std::uint16_t count_ = 0;
    std::uint32_t textLength_ = 0;
    // Behind the object: the parameter types, then the parameter part's units.
};

} // namespace talvor
