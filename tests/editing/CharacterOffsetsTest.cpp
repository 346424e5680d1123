#include "editing/CharacterOffsets.h"

#include <gtest/gtest.h>

#include <string>

namespace talvor {

namespace {

// A text counted as the control counts: a character is a UTF-8 lead byte with its continuation
// bytes. Every count and step taken is added up, so a test sees what a conversion read.
struct Text {
    std::string bytes;
    long long read = 0;

    static bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

    int count(int from, int to) {
        read += to - from;
        int characters = 0;
        for (int i = from; i < to; ++i)
            characters += continuation(bytes[static_cast<std::size_t>(i)]) ? 0 : 1;
        return characters;
    }
    int advance(int from, int characters) {
        int at = from;
        const int size = static_cast<int>(bytes.size());
        for (; characters > 0; --characters) {
            if (at >= size)
                return 0;
            do
                ++at;
            while (at < size && continuation(bytes[static_cast<std::size_t>(at)]));
        }
        for (; characters < 0; ++characters) {
            if (at <= 0)
                return 0;
            do
                --at;
            while (at > 0 && continuation(bytes[static_cast<std::size_t>(at)]));
        }
        read += at > from ? at - from : from - at;
        return at;
    }
    int offsetFromStart(int position) {
        const long long before = read;
        const int offset = count(0, position);
        read = before;
        return offset;
    }

    CharacterOffsets::Count counter() {
        return [this](int from, int to) { return count(from, to); };
    }
    CharacterOffsets::Advance stepper() {
        return [this](int from, int characters) { return advance(from, characters); };
    }
    void insert(CharacterOffsets& offsets, int position, const std::string& text) {
        bytes.insert(static_cast<std::size_t>(position), text);
        offsets.inserted(position, static_cast<int>(text.size()), counter());
    }
    void erase(CharacterOffsets& offsets, int position, int length) {
        offsets.beforeDelete(position, length, counter());
        bytes.erase(static_cast<std::size_t>(position), static_cast<std::size_t>(length));
        offsets.deleted(position, length);
    }
    int size() const { return static_cast<int>(bytes.size()); }
    // Whether a character starts at the position (or the text ends there).
    bool boundary(int position) const {
        return position >= size() || !continuation(bytes[static_cast<std::size_t>(position)]);
    }
};

// Every answer equals a count from the text's start, whatever was converted and changed before.
TEST(CharacterOffsetsTest, AnswersMatchACountFromTheStartAcrossChanges) {
    Text text{"a\xC3\xA9"
              "b\xE2\x82\xAC"
              "c\nd\xF0\x9F\x98\x80"
              "efgh\xC3\xA9ij\n"};
    CharacterOffsets offsets;
    auto check = [&](const char* step) {
        for (int position = 0; position <= text.size(); ++position) {
            if (!text.boundary(position))
                continue;
            const int expected = text.offsetFromStart(position);
            EXPECT_EQ(offsets.offsetOf(position, text.counter()), expected) << step << " at " << position;
            EXPECT_EQ(offsets.positionOf(expected, text.size(), text.stepper()), position)
                << step << " offset " << expected;
        }
        EXPECT_EQ(offsets.positionOf(-1, text.size(), text.stepper()), text.size()) << step;
        EXPECT_EQ(offsets.positionOf(text.offsetFromStart(text.size()) + 3, text.size(), text.stepper()),
                  text.size())
            << step << ": past the end";
    };
    check("as loaded");
    // Places remembered after the change, then changes before, at and after them.
    const struct {
        const char* name;
        bool insert;
        int position;
        std::string inserted;
        int length;
    } changes[] = {
        {"a multi-byte character inserted at the start", true, 0, "\xC3\xA9", 0},
        {"text inserted in the middle", true, 7, "x\xE2\x82\xACy", 0},
        {"a character deleted before the places", false, 0, "", 2},
        {"a deletion across the text", false, 3, "", 9},
        {"an insertion at the end", true, -1, "zz\xC3\xA9", 0},
        {"everything deleted", false, 0, "", -1},
        {"text inserted into the empty text", true, 0,
         "\xE2\x82\xAC"
         "ab",
         0},
    };
    for (const auto& change : changes) {
        offsets.offsetOf(text.size(), text.counter());
        int middle = text.size() / 2;
        while (!text.boundary(middle))
            --middle;
        offsets.offsetOf(middle, text.counter());
        if (change.insert)
            text.insert(offsets, change.position < 0 ? text.size() : change.position, change.inserted);
        else
            text.erase(offsets, change.position, change.length < 0 ? text.size() : change.length);
        check(change.name);
    }
}

// Keys typed at the end of a line of megabytes, or at its start, while a reader asks for the
// caret's place, the changed text's place and the text's length after each key: each answer reads
// only the bytes the key moved, not the line before the caret.
TEST(CharacterOffsetsTest, AKeyInALongLineReadsOnlyWhatItMoved) {
    Text text{"class One { String s = \"" + std::string(10 * 1024 * 1024, 'x') + "\xC3\xA9\"; }"};
    for (const bool atEnd : {true, false}) {
        CharacterOffsets offsets;
        const int first = atEnd ? text.size() : 0;
        offsets.offsetOf(first, text.counter());
        offsets.offsetOf(text.size(), text.counter());
        for (int key = 0; key < 20; ++key) {
            const int caret = atEnd ? text.size() : key;
            text.read = 0;
            text.insert(offsets, caret, key % 2 == 0 ? "\xC3\xA9" : " ");
            const int after = caret + (key % 2 == 0 ? 2 : 1);
            const int changed = offsets.offsetOf(caret, text.counter());
            const int moved = offsets.offsetOf(after, text.counter());
            const int length = offsets.offsetOf(text.size(), text.counter());
            EXPECT_EQ(offsets.positionOf(moved, text.size(), text.stepper()), after);
            EXPECT_LE(text.read, 16) << (atEnd ? "at the end" : "at the start") << ", key " << key;
            EXPECT_EQ(changed, text.offsetFromStart(caret));
            EXPECT_EQ(moved, changed + 1);
            EXPECT_EQ(length, text.offsetFromStart(text.size()));
        }
    }
}

} // namespace

} // namespace talvor
