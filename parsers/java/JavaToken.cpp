/*
 * Serves token memory from recycled blocks of one fixed size.
 */
#include "parsers/java/JavaToken.h"

#include "core/RecycledBlocks.h"

namespace talvor {

void* JavaToken::operator new(std::size_t size) {
#if defined(TALVOR_ADDRESS_SANITIZER)
    // Recycled blocks would hide a use after free from the sanitizer.
    return ::operator new(size);
#else
    return size == sizeof(JavaToken) ? RecycledBlocks::allocate<sizeof(JavaToken)>() : ::operator new(size);
#endif
}

void JavaToken::operator delete(void* block, std::size_t size) noexcept {
#if defined(TALVOR_ADDRESS_SANITIZER)
    // The unsized form: some compilers declare the sized one only with -fsized-deallocation.
    (void)size;
    ::operator delete(block);
#else
    // Must mirror the test in operator new, since a larger derived token came from the heap, not
    // the pool.
    if (size == sizeof(JavaToken))
        RecycledBlocks::release<sizeof(JavaToken)>(block);
    else
        ::operator delete(block);
#endif
}

antlr::RefToken JavaToken::factory() {
    return antlr::RefToken(new JavaToken);
}

} // namespace talvor
