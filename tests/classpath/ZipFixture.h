#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace talvor {

// Archives written at test time with the zip library's own writer.
namespace zipfixture {

struct Entry {
    Entry(std::string entryName, std::string entryData, bool deflated = true)
        : name(std::move(entryName)), data(std::move(entryData)), deflate(deflated) {}
    static Entry withWrongChecksum(std::string name, std::string data, std::uint32_t checksum) {
        Entry entry(std::move(name), std::move(data), false);
        entry.wrongChecksum = checksum;
        return entry;
    }
    static Entry declaringSize(std::string name, std::string data, std::uint32_t size) {
        Entry entry(std::move(name), std::move(data), false);
        entry.declaredSize = size;
        return entry;
    }

    std::string name;
    std::string data;
    bool deflate = true;
    // Stored as written, with this checksum in place of the right one.
    std::optional<std::uint32_t> wrongChecksum;
    // Stored as written, declaring this uncompressed size (and the right checksum).
    std::optional<std::uint32_t> declaredSize;
};

// Writes a zip holding the entries in order; throws std::runtime_error when the writer fails.
void writeZip(const std::string& path, const std::vector<Entry>& entries);

// Writes a jmod: the four-byte header "JM\1\0" followed by a zip of the entries.
void writeJmod(const std::string& path, const std::vector<Entry>& entries);

} // namespace zipfixture

} // namespace talvor
