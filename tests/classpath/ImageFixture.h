/*
 * Turns a list of items into the bytes of a runtime image without touching the disk. build goes
 * through the items in order and grows the tables side by side, interning names in the string
 * table and packing what is known of an item into attributes that point into the strings and the
 * resources. The header is filled last, because it states sizes the tables only reach at the end.
 * The result stays split into Parts, so one table can be altered before bytes joins them.
 */
#pragma once

// Small runtime images made in memory: a header, the hash and offsets tables, the locations'
// attributes and the strings, then the resources, as a JDK's "lib/modules" lays them out.

#include <zlib.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace talvor::imagefixture {

struct Item {
    std::string module;
    std::string parent; // "java/lang"
    std::string base;   // "String"
    std::string extension;
    std::string bytes;
    // Stored behind a compression header naming this decompressor ("zip" deflates the bytes).
    std::string compressor;
};

inline void putU4(std::string& out, std::uint64_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF)); // little-endian, as on this machine
}

inline void putU8(std::string& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The first byte holds the kind above its lower three bits and the value's length less one within
// them. The value follows in as few bytes as it needs, highest byte first, unlike the
// little-endian tables. Kind 7 with value 300 gives 0x39 0x01 0x2C; a value of 0 still takes one
// byte.
inline void putAttribute(std::string& out, unsigned kind, std::uint64_t value) {
    int length = 1;
    while (length < 8 && (value >> (8 * length)) != 0)
        ++length;
    out.push_back(static_cast<char>((kind << 3) | static_cast<unsigned>(length - 1)));
    for (int i = length - 1; i >= 0; --i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

struct Parts {
    std::string header;
    std::string redirect;
    std::string offsets;
    std::string locations;
    std::string strings;
    std::string resources;

    // The order is fixed: the header gives counts and sizes but no positions, so each part is
    // found by adding up those before it. With six items the locations start at 28 + 24 + 24 = 76.
    std::string bytes() const { return header + redirect + offsets + locations + strings + resources; }
};

inline Parts build(const std::vector<Item>& items, std::uint32_t version = 0x00010000) {
    Parts parts;
    std::map<std::string, std::uint64_t> stringAt;
    parts.strings.push_back('\0');
    stringAt[""] = 0;
    const auto text = [&](const std::string& value) {
        // The size is taken before the text is appended, so it is the new string's offset; a known
        // string keeps its old one. In smallImage "java.sql" gets 1 and "java/sql" gets 10.
        const auto [found, added] = stringAt.try_emplace(value, parts.strings.size());
        if (added) {
            parts.strings += value;
            parts.strings.push_back('\0');
        }
        return found->second;
    };
    for (const Item& item : items) {
        std::string stored = item.bytes;
        if (!item.compressor.empty()) {
            std::string packed(compressBound(static_cast<uLong>(item.bytes.size())), '\0');
            uLongf length = static_cast<uLongf>(packed.size());
            compress(reinterpret_cast<Bytef*>(packed.data()), &length,
                     reinterpret_cast<const Bytef*>(item.bytes.data()),
                     static_cast<uLong>(item.bytes.size()));
            packed.resize(length);
            stored.clear();
            putU4(stored, 0xCAFEFAFA);
            putU8(stored, packed.size());
            putU8(stored, item.bytes.size());
            putU4(stored, text(item.compressor));
            putU4(stored, 0);
            stored.push_back(1);
            stored += packed;
        }
        putU4(parts.offsets, parts.locations.size());
        putU4(parts.redirect, 0);
        putAttribute(parts.locations, 1, text(item.module));
        if (!item.parent.empty())
            putAttribute(parts.locations, 2, text(item.parent));
        putAttribute(parts.locations, 3, text(item.base));
        if (!item.extension.empty())
            putAttribute(parts.locations, 4, text(item.extension));
        putAttribute(parts.locations, 5, parts.resources.size());
        // The stored size counts the 29-byte compression header as well as the packed bytes, while
        // attribute 7 keeps the size before packing.
        if (!item.compressor.empty())
            putAttribute(parts.locations, 6, stored.size());
        putAttribute(parts.locations, 7, item.bytes.size());
        parts.locations.push_back('\0');
        parts.resources += stored;
    }
    putU4(parts.header, 0xCAFEDADA);
    putU4(parts.header, version);
    putU4(parts.header, 0);
    putU4(parts.header, items.size());
    putU4(parts.header, items.size());
    putU4(parts.header, parts.locations.size());
    putU4(parts.header, parts.strings.size());
    return parts;
}

// Two modules, a class in each, their module-info, and the image's own package tree.
inline std::vector<Item> smallImage() {
    return {
        {"java.sql", "java/sql", "Driver", "class", "\xCA\xFE\xBA\xBE sql driver", ""},
        {"java.base", "java/lang", "Object", "class", "\xCA\xFE\xBA\xBE object", ""},
        {"java.base", "", "module-info", "class", "base info", ""},
        {"java.sql", "", "module-info", "class", "sql info", ""},
        {"packages", "java.lang", "java.base", "", std::string(8, '\0'), ""},
        {"java.base", "java/lang", "uniName", "dat", std::string(300, 'u'), "zip"},
    };
}

} // namespace talvor::imagefixture
