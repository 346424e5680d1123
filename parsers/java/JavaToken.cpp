#include "parsers/java/JavaToken.h"

#include "core/RecycledBlocks.h"

void* JavaToken::operator new(std::size_t size) {
    return size == sizeof(JavaToken) ? RecycledBlocks::allocate<sizeof(JavaToken)>() : ::operator new(size);
}

void JavaToken::operator delete(void* block, std::size_t size) noexcept {
    if (size == sizeof(JavaToken))
        RecycledBlocks::release<sizeof(JavaToken)>(block);
    else
        ::operator delete(block);
}

antlr::RefToken JavaToken::factory() {
    return antlr::RefToken(new JavaToken);
}
