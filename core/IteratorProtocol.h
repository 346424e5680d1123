#pragma once

namespace talvor {

// An abstract cursor over a sorted sequence that can remember a position and return to it; the
// matching algorithms (class-path comparison, lookup-scope members) are written against it.

// The type definitions shared by the iterator classes.
struct TypesForIterator {
    // The key of an element, in the form the matching function understands.
    using Key = const void*;
    // Where an element stands (null at the end).
    using Position = const void*;
};

class IteratorProtocol : public TypesForIterator {
public:
    virtual ~IteratorProtocol() = default;

    // The key of the current element; throws std::out_of_range at the end.
    virtual Key key() const = 0;
    // The current element; null at the end.
    virtual Position current() const = 0;
    // Remembers the current position.
    virtual void mark() = 0;
    // Returns to the remembered position (the start when nothing was marked).
    virtual void reset() = 0;
    // True while the cursor is not at the end.
    virtual bool isValid() const = 0;
    // Moves to the next element; throws std::out_of_range at the end.
    virtual void advance() = 0;
};

} // namespace talvor
