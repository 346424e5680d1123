#pragma once

#include "classpath/ArchiveIdentity.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The runtime image of a JDK 9 and later ("lib/modules"): every module's classes and resources in one
// file, behind an index (a header, a hash table of locations, the locations' attributes and a string
// table). A JDK built without "jmods/" has only this. Read-only; the file is untrusted input: every
// offset and size is checked against the bytes present, and nothing is allocated from a size the
// file declares before the bytes are there.
namespace talvor {

class RuntimeImage {
public:
    static constexpr std::uint32_t kMagic = 0xCAFEDADA;
    // The versions of the format this reader knows: 1.0.
    static constexpr std::uint32_t kMajorVersion = 1;
    // The index is read whole into memory; a JDK's is under 2 MB.
    static constexpr std::uint64_t kIndexLimit = 64U * 1024U * 1024U;

    // One resource of a module.
    struct Resource {
        std::string name;         // within its module: "java/lang/String.class"
        std::uint32_t module = 0; // index into modules()
        std::uint64_t offset = 0; // from the start of the file
        std::uint64_t storedSize = 0;
        std::uint64_t size = 0; // uncompressed
        bool compressed = false;
    };

    // Whether the bytes begin with the image's magic number, in either byte order.
    static bool hasMagic(std::string_view bytes);
    // Whether the file is a regular file (links followed) that begins with the magic number.
    static bool isImageFile(const std::string& path);

    // Reads the index of the image file; nullptr with the reason in `error` when it cannot be read.
    static std::unique_ptr<RuntimeImage> open(const std::string& path, std::string& error);
    // The same over an image held in memory (tests, fuzzing).
    static std::unique_ptr<RuntimeImage> fromBytes(std::string bytes, std::string& error);

    RuntimeImage(const RuntimeImage&) = delete;
    RuntimeImage& operator=(const RuntimeImage&) = delete;
    ~RuntimeImage();

    // Every resource of the named modules (not the image's own "modules" and "packages" trees),
    // sorted by name; of equal names (each module's "module-info.class") java.base's comes first.
    const std::vector<Resource>& resources() const { return resources_; }
    const std::vector<std::string>& modules() const { return modules_; }
    const std::string& moduleOf(const Resource& resource) const { return modules_.at(resource.module); }
    // The resource of that name; nullptr when there is none.
    const Resource* find(std::string_view name) const;
    // The module that holds the package ("java/util"); empty when no module does.
    std::string moduleOfPackage(std::string_view package) const;

    // Replaces `out` by the resource's bytes, uncompressed. False with the reason in `error` when they
    // cannot be read, are more than `limit`, or are compressed in a way this reader does not read.
    bool read(const Resource& resource, std::string& out, std::size_t limit, std::string& error);

    // The version of the file whose index was read (a file image: when it was opened).
    const ArchiveIdentity& identity() const { return identity_; }
    // Lets the file go; the next read opens it again, and refuses a file that changed since.
    void closeFile();

private:
    RuntimeImage() = default;
    bool readIndex(std::string& error);
    bool readAt(std::uint64_t offset, std::uint64_t size, std::string& out, std::string& error);
    bool reopen(std::string& error);
    bool expand(std::string& data, std::size_t limit, std::string& error) const;

    std::string path_;  // empty for an image in memory
    std::string bytes_; // the whole image in memory, or nothing
    std::FILE* file_ = nullptr;
    std::uint64_t fileSize_ = 0;
    ArchiveIdentity identity_;
    bool bigEndian_ = false;
    std::string strings_;
    std::vector<std::string> modules_;
    std::vector<Resource> resources_;
};

} // namespace talvor
