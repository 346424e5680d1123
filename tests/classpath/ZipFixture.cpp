/*
 * Builds archives for tests, both well-formed ones and ones whose headers state a false checksum
 * or size. writeZip makes the minizip calls in the order they need: open the archive, then open,
 * write and close each entry in turn, then close the archive, which writes the central directory.
 * writeJmod has writeZip fill a side file, then puts the header in front of those bytes.
 */
#include "ZipFixture.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace talvor {

namespace zipfixture {

namespace {

void check(int result, const std::string& what) {
    if (result != ZIP_OK)
        throw std::runtime_error("zip writer failed at " + what + ": " + std::to_string(result));
}

std::uint32_t checksumOf(const std::string& data) {
    return static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

} // namespace

void writeZip(const std::string& path, const std::vector<Entry>& entries) {
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr)
        throw std::runtime_error("cannot create " + path);
    for (const Entry& entry : entries) {
        zip_fileinfo info{};
        // In raw mode minizip leaves checksum and size to the caller, so the close call can record
        // false ones. The bytes are then written untouched, which is why the method falls to 0
        // (stored) even when deflate is set.
        const bool raw = entry.wrongChecksum.has_value() || entry.declaredSize.has_value();
        const int method = raw || !entry.deflate ? 0 : Z_DEFLATED;
        check(zipOpenNewFileInZip2(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                   Z_DEFAULT_COMPRESSION, raw ? 1 : 0),
              "open " + entry.name);
        check(zipWriteInFileInZip(zip, entry.data.data(), static_cast<unsigned>(entry.data.size())),
              "write " + entry.name);
        if (raw) {
            // Whichever value was not overridden falls back to the true one: three bytes with
            // declaredSize 10 record size 10 and the right checksum.
            check(zipCloseFileInZipRaw(
                      zip, entry.declaredSize.value_or(static_cast<std::uint32_t>(entry.data.size())),
                      entry.wrongChecksum.value_or(checksumOf(entry.data))),
                  "close " + entry.name);
        } else {
            check(zipCloseFileInZip(zip), "close " + entry.name);
        }
    }
    check(zipClose(zip, nullptr), "close archive");
}

void writeJmod(const std::string& path, const std::vector<Entry>& entries) {
    const std::string zipPath = path + ".zip-part";
    writeZip(zipPath, entries);
    std::ostringstream zipBytes;
    zipBytes << std::ifstream(zipPath, std::ios::binary).rdbuf();
    std::filesystem::remove(zipPath);
    // The explicit length 4 keeps the header's last byte, since a plain C string would end before
    // the \0.
    std::ofstream(path, std::ios::binary) << std::string("JM\1\0", 4) << zipBytes.str();
}

} // namespace zipfixture

} // namespace talvor
