#pragma once

// IteratorProtocol over a pair of forward iterators and a key getter.

#include "core/IteratorProtocol.h"

#include <memory>
#include <stdexcept>

namespace talvor {

// The default key: the element's address, for matching functions that read the element itself.
struct ElementAddressKey {
    template <class Iterator>
    TypesForIterator::Key operator()(const Iterator& it) const {
        return std::addressof(*it);
    }
};

template <class Iterator, class KeyOf = ElementAddressKey>
class IteratorProtocolWrapper : public IteratorProtocol {
public:
    IteratorProtocolWrapper(Iterator begin, Iterator end, KeyOf keyOf = KeyOf())
        : current_(begin), end_(end), marked_(begin), keyOf_(keyOf) {}

    Key key() const override {
        requireNotAtEnd();
        return keyOf_(current_);
    }
    Position current() const override { return current_ == end_ ? nullptr : std::addressof(*current_); }
    void mark() override { marked_ = current_; }
    void reset() override { current_ = marked_; }
    bool isValid() const override { return current_ != end_; }
    void advance() override {
        requireNotAtEnd();
        ++current_;
    }

    // The current position as the underlying iterator.
    const Iterator& position() const noexcept { return current_; }

private:
    void requireNotAtEnd() const {
        if (current_ == end_) {
            throw std::out_of_range("iterator is at the end");
        }
    }

    Iterator current_;
    Iterator end_;
    Iterator marked_;
    KeyOf keyOf_;
};

} // namespace talvor
