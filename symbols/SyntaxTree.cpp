#include "symbols/SyntaxTree.h"

#include <algorithm>
#include <new>

SyntaxTree::~SyntaxTree() {
    for (auto it = finalizers_.rbegin(); it != finalizers_.rend(); ++it)
        it->finalize(it->object);
    while (pages_ != nullptr) {
        Page* next = pages_->next;
        ::operator delete(pages_);
        pages_ = next;
    }
}

SyntaxTree::Ref SyntaxTree::create() {
    return Ref(new SyntaxTree);
}

void SyntaxTree::addFinalizer(void (*finalize)(void*), void* object) {
    finalizers_.push_back({finalize, object});
}

void SyntaxTree::addPage(std::size_t size) {
    // The header keeps the first block 8-aligned.
    const std::size_t pageSize = std::max(kPageSize, size + sizeof(Page));
    auto* page = static_cast<Page*>(::operator new(pageSize));
    page->next = pages_;
    pages_ = page;
    cursor_ = reinterpret_cast<char*>(page) + sizeof(Page);
    end_ = reinterpret_cast<char*>(page) + pageSize;
    bytesReserved_ += pageSize;
}
