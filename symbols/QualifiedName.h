#pragma once

#include "core/String.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A Java name made of parts: a package, a class with its package, or a class-file internal name.
// A value: copies share the parts until one of them changes, so the many types of a kept class
// path that name one class hold its parts once.
class QualifiedName {
public:
    QualifiedName() noexcept = default;
    QualifiedName(const QualifiedName& other) noexcept : block_(other.block_) { retain(block_); }
    QualifiedName(QualifiedName&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    QualifiedName& operator=(const QualifiedName& other) noexcept {
        retain(other.block_); // before the release, so assigning the held parts keeps them
        release(std::exchange(block_, other.block_));
        return *this;
    }
    QualifiedName& operator=(QualifiedName&& other) noexcept {
        release(std::exchange(block_, std::exchange(other.block_, nullptr)));
        return *this;
    }
    ~QualifiedName() { release(block_); }
    // Splits at '.'; with `internal` at every '/' and then, after the last '/', at every '$'.
    // Empty parts are kept. A null text throws the String dereference failure.
    QualifiedName(const String& text, bool internal);
    explicit QualifiedName(std::vector<std::u16string> parts);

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
        return block_ == other.block_ || parts() == other.parts();
    }
    bool operator!=(const QualifiedName& other) const { return !(*this == other); }

    const std::vector<std::u16string>& parts() const { return block_ != nullptr ? block_->parts : noParts(); }
    std::size_t size() const { return parts().size(); }
    bool empty() const { return parts().empty(); }
    void append(std::u16string part) { mutableParts().push_back(std::move(part)); }
    void clear() { release(std::exchange(block_, nullptr)); }
    // How many names hold these parts (0 without parts): a table of shared parts lets go of the
    // ones only it holds.
    std::int32_t shareCount() const noexcept {
        return block_ != nullptr ? block_->count.load(std::memory_order_acquire) : 0;
    }

private:
    using Parts = std::vector<std::u16string>;

    static const Parts& noParts();
    // The parts of this name alone: copied first while another name shares them.
    Parts& mutableParts();

    // The parts with their count, shared by the copies of a name: one word in each of the many
    // types of a kept class path.
    struct Block {
        std::atomic<std::int32_t> count{1};
        Parts parts;
    };
    static void retain(Block* block) noexcept {
        if (block != nullptr)
            block->count.fetch_add(1, std::memory_order_relaxed);
    }
    static void release(Block* block) noexcept {
        if (block != nullptr && block->count.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete block;
    }
    // A name holding new parts.
    static QualifiedName adopt(Parts&& parts);

    // Null for no parts.
    Block* block_ = nullptr;
};
