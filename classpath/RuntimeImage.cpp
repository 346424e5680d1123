/*
 * Reads a JDK runtime image: the index once, into a sorted list of resources, then single
 * resources on request. open and fromBytes both end in readIndex, which fills the strings, modules
 * and resources that find, moduleOfPackage and read rely on. These get their bytes through readAt,
 * which copies from memory or reads the file, calling reopen when closeFile has let it go.
 * readIndex also settles the byte order, which expand needs later for the headers of compressed
 * resources. Failures come back as false or nullptr with a sentence fragment in the error, which
 * callers often wrap in a longer one.
 */
#include "classpath/RuntimeImage.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <sys/types.h>
#include <unistd.h>
#include <zlib.h>

namespace talvor {

namespace {

constexpr std::size_t kHeaderSize = 7 * 4;
// Before each compressed form of a resource: magic, stored size, size, the decompressor's name and
// its configuration (string offsets), and whether this is the last compression.
constexpr std::uint32_t kCompressedMagic = 0xCAFEFAFA;
// The fields are packed without padding, 29 bytes in all; expand reads them at fixed positions (4,
// 12 and 20), so a change here must be matched there.
constexpr std::size_t kCompressedHeaderSize = 4 + 8 + 8 + 4 + 4 + 1;
// Compressions stacked on one resource that are unpacked before it counts as damaged.
constexpr int kCompressionDepth = 8;

// The values are the kind numbers stored in the file and also the indexes into the values array of
// readIndex, so their order is fixed.
enum Attribute : unsigned {
    kEnd = 0,
    kModule,
    kParent,
    kBase,
    kExtension,
    kOffset,
    kCompressed,
    kUncompressed
};
constexpr unsigned kAttributeCount = 8;

// Builds the number from its most significant byte down, walking the bytes backwards for
// little-endian. The bytes 01 02 give 258 when big-endian and 513 when little-endian. It checks no
// bounds: the caller must know that at + size lies within the bytes, and size may be at most 8.
std::uint64_t unsignedAt(std::string_view bytes, std::size_t at, std::size_t size, bool bigEndian) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[at + (bigEndian ? i : size - 1 - i)]);
        value = (value << 8) | byte;
    }
    return value;
}

bool isHiddenModule(const std::string& module) {
    // The image's own trees of module and package names, which the runtime's file system shows.
    return module.empty() || module == "modules" || module == "packages";
}

} // namespace

RuntimeImage::~RuntimeImage() {
    closeFile();
}

bool RuntimeImage::hasMagic(std::string_view bytes) {
    // The length test must come first, because unsignedAt reads four bytes unchecked.
    return bytes.size() >= 4 &&
           (unsignedAt(bytes, 0, 4, false) == kMagic || unsignedAt(bytes, 0, 4, true) == kMagic);
}

bool RuntimeImage::isImageFile(const std::string& path) {
    std::error_code error;
    // Tested before opening, since opening a named pipe for reading could block until a writer
    // appears.
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    std::FILE* file = std::fopen(path.c_str(), "rbe");
    if (file == nullptr)
        return false;
    char first[4] = {};
    const bool image = std::fread(first, 1, sizeof first, file) == sizeof first &&
                       hasMagic(std::string_view(first, sizeof first));
    std::fclose(file);
    return image;
}

std::unique_ptr<RuntimeImage> RuntimeImage::open(const std::string& path, std::string& error) {
    std::unique_ptr<RuntimeImage> image(new RuntimeImage());
    image->path_ = path;
    // reopen has to run first: it sets the file size against which readIndex checks its reads. On
    // failure the unique_ptr deletes the half-built image, and the destructor closes the file.
    if (!image->reopen(error) || !image->readIndex(error))
        return nullptr;
    return image;
}

std::unique_ptr<RuntimeImage> RuntimeImage::fromBytes(std::string bytes, std::string& error) {
    std::unique_ptr<RuntimeImage> image(new RuntimeImage());
    // The size is taken before the bytes are moved away. path_ stays empty, which is how reopen
    // and readAt recognise an image in memory.
    image->fileSize_ = bytes.size();
    image->bytes_ = std::move(bytes);
    if (!image->readIndex(error))
        return nullptr;
    return image;
}

void RuntimeImage::closeFile() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

bool RuntimeImage::reopen(std::string& error) {
    // Nothing to do for an image in memory or a file still open, so readAt can call this before
    // every read.
    if (path_.empty() || file_ != nullptr)
        return true;
    file_ = std::fopen(path_.c_str(), "rbe");
    if (file_ == nullptr) {
        error = std::string("it cannot be opened for reading: ") + std::strerror(errno);
        return false;
    }
    const std::optional<ArchiveIdentity> now = ArchiveIdentity::ofOpenFile(file_);
    if (!now) {
        error = "it cannot be opened for reading";
        closeFile();
        return false;
    }
    // Only the first opening finds both at their initial values, and it records the file's
    // identity and size. Later openings must match that record, because the offsets of the index
    // are valid only for the version it was read from.
    if (fileSize_ == 0 && identity_ == ArchiveIdentity{}) {
        identity_ = *now;
        fileSize_ = now->size;
    } else if (!(*now == identity_)) {
        error = "it was changed while it was read";
        closeFile();
        return false;
    }
    return true;
}

bool RuntimeImage::readAt(std::uint64_t offset, std::uint64_t size, std::string& out, std::string& error) {
    out.clear();
    // Written as a subtraction after the first test so that offset + size cannot overflow. With a
    // file of 100 bytes, offset 90 and size 20 fail because 20 > 10.
    if (offset > fileSize_ || size > fileSize_ - offset) {
        error = "it is cut short";
        return false;
    }
    if (path_.empty()) {
        out.assign(bytes_, static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
        return true;
    }
    if (!reopen(error))
        return false;
    out.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < out.size()) {
        // pread may deliver less than asked, so the loop continues behind what has arrived: after
        // 4096 of 10000 bytes it asks for 5904 at offset + 4096. It takes an explicit position and
        // leaves the stream's own untouched.
        const ssize_t got =
            ::pread(::fileno(file_), out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the end of the file came before the size recorded at opening was reached.
        if (got <= 0) {
            error = got < 0 ? std::string("it could not be read from disk: ") + std::strerror(errno)
                            : std::string("it is cut short");
            out.resize(done);
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

bool RuntimeImage::readIndex(std::string& error) {
    std::string header;
    if (!readAt(0, kHeaderSize, header, error)) {
        error = "it is no runtime image (" + error + ")";
        return false;
    }
    // The magic number tells the byte order: DA DA FE CA is a little-endian image, CA FE DA DA a
    // big-endian one. All further index fields except the attribute values are read in that order.
    if (unsignedAt(header, 0, 4, false) == kMagic)
        bigEndian_ = false;
    else if (unsignedAt(header, 0, 4, true) == kMagic)
        bigEndian_ = true;
    else {
        error = "it is no runtime image (its first bytes are not the image's)";
        return false;
    }
    const auto field = [&](std::size_t number) { return unsignedAt(header, number * 4, 4, bigEndian_); };
    const std::uint64_t version = field(1);
    const std::uint64_t tableLength = field(4);
    const std::uint64_t locationsSize = field(5);
    const std::uint64_t stringsSize = field(6);
    // The upper 16 bits are the major version and the lower 16 the minor: 0x00010000 is 1.0. Only
    // the major version is compared.
    if ((version >> 16) != kMajorVersion) {
        error = "its format version " + std::to_string(version >> 16) + "." +
                std::to_string(version & 0xFFFF) + " is not read by this program";
        return false;
    }
    // Each field is at most 32 bits: the sum cannot overflow.
    const std::uint64_t indexSize = kHeaderSize + 8 * tableLength + locationsSize + stringsSize;
    if (indexSize > kIndexLimit) {
        error = "its index of " + std::to_string(indexSize) + " bytes is larger than this program reads";
        return false;
    }
    // Read again from offset 0, header included, so positions in index equal positions in the
    // file.
    std::string index;
    if (!readAt(0, indexSize, index, error)) {
        error = "its index is damaged (" + error + ")";
        return false;
    }
    // Skips the first table of 4-byte entries, since find searches the sorted list instead. With a
    // table length of 100, the offsets begin at 28 + 400 = 428 and the locations at 828.
    const std::size_t offsetsAt = kHeaderSize + 4 * tableLength;
    const std::size_t locationsAt = offsetsAt + 4 * tableLength;
    const std::string_view locations(index.data() + locationsAt, locationsSize);
    strings_ = index.substr(locationsAt + locationsSize, stringsSize);

    std::string why;
    // Copies the zero-terminated name at an offset of the string table; on failure it leaves the
    // reason in why for the message below.
    const auto text = [&](std::uint64_t offset, std::string& out) {
        if (offset >= strings_.size()) {
            why = "a name lies outside its string table";
            return false;
        }
        const std::size_t end = strings_.find('\0', offset);
        if (end == std::string::npos) {
            why = "a name in its string table has no end";
            return false;
        }
        out.assign(strings_, offset, end - offset);
        return true;
    };

    std::map<std::string, std::uint32_t, std::less<>> moduleNumbers;
    resources_.clear();
    modules_.clear();
    for (std::uint64_t i = 0; i < tableLength; ++i) {
        const std::uint64_t at = unsignedAt(index, offsetsAt + 4 * i, 4, bigEndian_);
        // Attributes that a location leaves out keep the value 0.
        std::uint64_t values[kAttributeCount] = {};
        // An offset beyond the locations never enters the loop, so ended stays false and the index
        // is refused.
        std::size_t p = at;
        bool ended = false;
        while (p < locations.size()) {
            const auto byte = static_cast<unsigned char>(locations[p]);
            // The upper five bits are the kind, the lower three the length less one. The byte 0x29
            // gives kind 5 (kOffset) and length 2, so p moves on by 3.
            const unsigned kind = byte >> 3;
            if (kind == kEnd) {
                ended = true;
                break;
            }
            const std::size_t length = (byte & 7U) + 1;
            if (kind >= kAttributeCount || length > locations.size() - p - 1)
                break;
            // Attribute values are big-endian whatever the byte order of the image.
            values[kind] = unsignedAt(locations, p + 1, length, true);
            p += 1 + length;
        }
        if (!ended) {
            error = "its index is damaged (location " + std::to_string(i) + " is cut short or unknown)";
            return false;
        }
        std::string module;
        std::string parent;
        std::string base;
        std::string extension;
        if (!text(values[kModule], module) || !text(values[kParent], parent) || !text(values[kBase], base) ||
            !text(values[kExtension], extension)) {
            error = "its index is damaged (" + why + ")";
            return false;
        }
        // Skipped before the bounds check below, so entries of these trees are not held to it.
        if (isHiddenModule(module))
            continue;
        Resource resource;
        // Parent "java/lang", base "String" and extension "class" give "java/lang/String.class".
        resource.name = parent.empty() ? base : parent + "/" + base;
        if (!extension.empty())
            resource.name += "." + extension;
        resource.compressed = values[kCompressed] != 0;
        resource.size = values[kUncompressed];
        // A compressed size of 0 marks a resource stored as it is, which then takes up its full
        // size in the file.
        resource.storedSize = resource.compressed ? values[kCompressed] : values[kUncompressed];
        const std::uint64_t offset = values[kOffset];
        // The index was read whole, so indexSize is at most fileSize_ and neither subtraction can
        // wrap; the second relies on the offset test before it.
        if (base.empty() || offset > fileSize_ - indexSize ||
            resource.storedSize > fileSize_ - indexSize - offset) {
            error = "its index is damaged (" + module + "/" + resource.name + " lies outside the file)";
            return false;
        }
        resource.offset = indexSize + offset;
        // A new module gets the position it is about to take in modules_; a known one keeps its
        // number. modules_ must therefore not be reordered afterwards.
        const auto [found, added] =
            moduleNumbers.try_emplace(module, static_cast<std::uint32_t>(modules_.size()));
        if (added)
            modules_.push_back(module);
        resource.module = found->second;
        resources_.push_back(std::move(resource));
    }
    const auto rank = [this](const Resource& r) { return modules_[r.module] == "java.base" ? 0 : 1; };
    // find and moduleOfPackage search by halves and depend on this order by name. The module name
    // as last criterion makes the order of equal names independent of the file's table.
    std::sort(resources_.begin(), resources_.end(), [&](const Resource& a, const Resource& b) {
        if (a.name != b.name)
            return a.name < b.name;
        if (rank(a) != rank(b))
            return rank(a) < rank(b);
        return modules_[a.module] < modules_[b.module];
    });
    return true;
}

const RuntimeImage::Resource* RuntimeImage::find(std::string_view name) const {
    // lower_bound stops at the first of several equal names, so java.base's resource wins where it
    // has one.
    const auto found = std::lower_bound(resources_.begin(), resources_.end(), name,
                                        [](const Resource& r, std::string_view n) { return r.name < n; });
    return found != resources_.end() && found->name == name ? &*found : nullptr;
}

std::string RuntimeImage::moduleOfPackage(std::string_view package) const {
    // The trailing slash keeps "java/util" from matching "java/utility/X.class". All names with
    // the prefix stand together in the sorted list, so the loop can end at the first one without
    // it.
    const std::string prefix = std::string(package) + "/";
    auto at = std::lower_bound(resources_.begin(), resources_.end(), prefix,
                               [](const Resource& r, const std::string& p) { return r.name < p; });
    // A package's own classes, not those of its sub-packages, which may lie in another module.
    for (; at != resources_.end() && at->name.starts_with(prefix); ++at)
        if (at->name.find('/', prefix.size()) == std::string::npos)
            return modules_[at->module];
    return std::string();
}

bool RuntimeImage::read(const Resource& resource, std::string& out, std::size_t limit, std::string& error) {
    out.clear();
    // Checked on the size in the index, before anything is read.
    if (resource.size > limit) {
        error = "its entry " + resource.name + " is larger than " + std::to_string(limit) +
                " bytes unpacked, and is left out";
        return false;
    }
    if (!readAt(resource.offset, resource.storedSize, out, error))
        return false;
    // expand words its error as the rest of a sentence, which is completed here with the
    // resource's name.
    if (resource.compressed && !expand(out, limit, error)) {
        error = "its entry " + resource.name + " " + error;
        return false;
    }
    if (out.size() != resource.size) {
        error = "its entry " + resource.name + " is damaged (its size is not the one its index gives)";
        return false;
    }
    return true;
}

bool RuntimeImage::expand(std::string& data, std::size_t limit, std::string& error) const {
    for (int depth = 0; depth < kCompressionDepth; ++depth) {
        // Data that does not begin with a compression header is taken as fully unpacked, which is
        // the way out on success.
        if (data.size() < kCompressedHeaderSize || unsignedAt(data, 0, 4, bigEndian_) != kCompressedMagic)
            return true;
        const std::uint64_t stored = unsignedAt(data, 4, 8, bigEndian_);
        const std::uint64_t size = unsignedAt(data, 12, 8, bigEndian_);
        const std::uint64_t nameAt = unsignedAt(data, 20, 4, bigEndian_);
        // The limit holds for each layer, not only the last, and is tested before the buffer for
        // that layer is allocated.
        if (stored > data.size() - kCompressedHeaderSize || size > limit) {
            error = "is damaged (its compressed form does not fit)";
            return false;
        }
        std::string method;
        // Copies up to the next zero byte; c_str() ends in one, so the copy stays within the
        // table. An offset outside it gives no usable method and is refused below.
        if (nameAt < strings_.size())
            method.assign(strings_.c_str() + nameAt);
        if (method != "zip") {
            error = "is compressed by \"" + method + "\", which this program does not read";
            return false;
        }
        std::string unpacked(static_cast<std::size_t>(size), '\0');
        uLongf length = static_cast<uLongf>(size);
        // uncompress takes the room available in length and puts the bytes written there. Output
        // that needs more room fails in zlib, and output that falls short is caught by the
        // comparison with size.
        if (::uncompress(reinterpret_cast<Bytef*>(unpacked.data()), &length,
                         reinterpret_cast<const Bytef*>(data.data() + kCompressedHeaderSize),
                         static_cast<uLong>(stored)) != Z_OK ||
            length != size) {
            error = "is damaged (it does not unpack)";
            return false;
        }
        // The result may itself begin with a compression header, so the next round examines it
        // again.
        data = std::move(unpacked);
    }
    error = "is damaged (compressed too many times)";
    return false;
}

} // namespace talvor
