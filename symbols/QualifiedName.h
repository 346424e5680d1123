#pragma once

#include "core/CountedBlockRef.h"
#include "core/String.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talvor {

// A Java name made of parts: a package, a class with its package, or a class-file internal name.
// A value: copies share the parts until one of them changes, so the many types of a kept class
// path that name one class hold its parts once.
class QualifiedName {
    struct Block;

public:
    // The parts of a name as views into its block, valid while a name holds the block.
    class PartList {
    public:
        class Iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = std::u16string_view;
            using difference_type = std::ptrdiff_t;
            using pointer = void;
            using reference = std::u16string_view;

            Iterator() = default;
            std::u16string_view operator*() const { return list_->operator[](index_); }
            Iterator& operator++() {
                ++index_;
                return *this;
            }
            Iterator operator++(int) {
                Iterator before = *this;
                ++index_;
                return before;
            }
            bool operator==(const Iterator& other) const { return index_ == other.index_; }

        private:
            friend class PartList;
            Iterator(const PartList* list, std::size_t index) : list_(list), index_(index) {}
            const PartList* list_ = nullptr;
            std::size_t index_ = 0;
        };

        std::size_t size() const;
        bool empty() const { return size() == 0; }
        // An index outside the list is not checked.
        std::u16string_view operator[](std::size_t index) const;
        std::u16string_view front() const { return (*this)[0]; }
        std::u16string_view back() const { return (*this)[size() - 1]; }
        Iterator begin() const { return Iterator(this, 0); }
        Iterator end() const { return Iterator(this, size()); }
        bool operator==(const PartList& other) const;

    private:
        friend class QualifiedName;
        explicit PartList(const Block* block) : block_(block) {}
        const Block* block_;
    };

    QualifiedName() noexcept;
    QualifiedName(const QualifiedName& other) noexcept;
    QualifiedName(QualifiedName&& other) noexcept;
    QualifiedName& operator=(const QualifiedName& other) noexcept;
    QualifiedName& operator=(QualifiedName&& other) noexcept;
    ~QualifiedName();
    // Splits at '.'; with `internal` at every '/' and then, after the last '/', at every '$'.
    // Empty parts are kept. A null text throws the String dereference failure.
    QualifiedName(const String& text, bool internal);
    explicit QualifiedName(const std::vector<std::u16string>& parts);

    // Reads a descriptor's internal name from `position` up to the next ';' (or `end`), splitting at
    // '/'; leaves `position` on the ';' or at `end`.
    static QualifiedName readInternalName(const String& descriptor, int& position, int end);
    // As readInternalName, with the last part split at '$' too (Map$Entry gives Map, Entry); the
    // parts are shared with every equal name read so far that is still in use.
    static QualifiedName readDescriptorClassName(const String& descriptor, int& position, int end);
    static QualifiedName readDescriptorClassName(std::u16string_view descriptor, int& position, int end);
    // The same as QualifiedName(internalName, true), with the parts shared as readDescriptorClassName
    // shares them (most classes name java/lang/Object; a class file's own name is named by others).
    static QualifiedName fromInternalName(const String& internalName);
    // The name of a source type from the texts of its parts as written (UTF-8), its parts shared
    // with every equal name made so far that is still in use.
    static QualifiedName fromSourceParts(const std::string_view* texts, std::size_t count);

    // Replaces the last part by its '$'-split (Map$Entry becomes Map, Entry). Needs at least one part.
    void splitLastPart();

    String join(char16_t separator) const;
    // With `slash` joined by '/' (internal names and class-file paths), else by '.'.
    String toString(bool slash) const;

    // Passes over the parts from `cursor` while each still fits in `remaining` (one separator counted
    // for every part after the first passed); answers how many parts were passed.
    int partsWithinLength(std::size_t& cursor, int& remaining) const;

    bool operator==(const QualifiedName& other) const {
        return block_.get() == other.block_.get() || parts() == other.parts();
    }
    bool operator!=(const QualifiedName& other) const { return !(*this == other); }

    PartList parts() const { return PartList(block_.get()); }
    std::size_t size() const { return parts().size(); }
    bool empty() const { return parts().empty(); }
    void append(std::u16string_view part);
    void clear();
    // Both hold the same parts, not copies of them.
    bool sharesPartsWith(const QualifiedName& other) const noexcept {
        return block_.get() != nullptr && block_.get() == other.block_.get();
    }
    // The units the parts were cut from, one separator unit between two parts: a descriptor's
    // internal name as read, a name from a String as given; parts given one by one joined by '.'.
    std::u16string_view text() const noexcept;
    // How many names hold these parts (0 without parts): a table of shared parts lets go of the
    // ones only it holds.
    std::int32_t shareCount() const noexcept;

private:
    // The parts in one allocation with their count, shared by the copies of a name: one word in each
    // of the many types of a kept class path, and for each distinct name its text with the end of
    // every part (a kept JDK names tens of thousands of classes).
    static Block* newBlock(std::u16string_view text, const std::uint32_t* ends, std::uint32_t count);
    // The parts joined by `separator`.
    static Block* newBlock(const std::u16string_view* parts, std::size_t count, char16_t separator);
    // A name holding a new block made of `text` split as the constructor from a String splits.
    static QualifiedName split(std::u16string_view text, bool internal);

    // Null for no parts.
    CountedBlockRef<Block> block_;
};

} // namespace talvor
