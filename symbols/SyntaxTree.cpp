/*
 * Feeds one tree's bump allocator with pages from the shared pool and returns them all when the
 * tree is deleted.
 */
#include "symbols/SyntaxTree.h"

#include <cstddef>

namespace talvor {

SyntaxTree::~SyntaxTree() {
    // Finalizers run before the pages go back, since their objects may lie in those pages.
    for (auto it = finalizers_.rbegin(); it != finalizers_.rend(); ++it)
        it->finalize(it->object);
    SyntaxTreePages::give(pages_, offsetof(Page, next));
}

SyntaxTree::Ref SyntaxTree::create() {
    return Ref(new SyntaxTree);
}

void SyntaxTree::addFinalizer(void (*finalize)(void*), void* object) {
    finalizers_.push_back({finalize, object});
}

void SyntaxTree::addPage() {
    // The header keeps the first block 8-aligned.
    auto* page = static_cast<Page*>(SyntaxTreePages::take());
    page->tree = this;
    page->next = pages_;
    pages_ = page;
    // With 8-byte pointers, 4096 - 16 leaves 4080 bytes, exactly kMaxBlock, so a fresh page fits
    // any permitted request.
    cursor_ = reinterpret_cast<char*>(page) + sizeof(Page);
    end_ = reinterpret_cast<char*>(page) + kPageSize;
    bytesReserved_ += kPageSize;
}

std::unordered_map<std::uint32_t, int>& SyntaxTree::wideColumns() const {
    // Made on first use; until then the tree holds a null pointer.
    if (!wideColumns_)
        wideColumns_ = std::make_unique<std::unordered_map<std::uint32_t, int>>();
    return *wideColumns_;
}

std::unordered_map<std::uint32_t, SyntaxTree::NodeModelLinks>& SyntaxTree::modelLinks() const {
    if (!modelLinks_)
        modelLinks_ = std::make_unique<std::unordered_map<std::uint32_t, NodeModelLinks>>();
    return *modelLinks_;
}

} // namespace talvor
