// The runtime image reader over small images made in memory: what it lists and reads, and each way a
// damaged image is refused with its reason instead of read out of bounds.
#include "classpath/RuntimeImage.h"
#include "classpath/JarReader.h"
#include "classpath/JarReaderCache.h"

#include "ImageFixture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace talvor {

namespace {

using imagefixture::Item;
using imagefixture::Parts;

std::string writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

} // namespace

TEST(RuntimeImageTest, ListsEveryModulesResourcesByNameAndReadsThem) {
    const std::vector<Item> items = imagefixture::smallImage();
    std::string error;
    const std::unique_ptr<RuntimeImage> image =
        RuntimeImage::fromBytes(imagefixture::build(items).bytes(), error);
    ASSERT_NE(image, nullptr) << error;
    std::vector<std::string> listed;
    for (const RuntimeImage::Resource& resource : image->resources())
        listed.push_back(image->moduleOf(resource) + ":" + resource.name);
    // The image's own package tree is left out; java.base's module-info comes first.
    EXPECT_EQ(listed,
              (std::vector<std::string>{"java.base:java/lang/Object.class", "java.base:java/lang/uniName.dat",
                                        "java.sql:java/sql/Driver.class", "java.base:module-info.class",
                                        "java.sql:module-info.class"}));
    std::string bytes;
    ASSERT_NE(image->find("java/lang/uniName.dat"), nullptr);
    ASSERT_TRUE(image->read(*image->find("java/lang/uniName.dat"), bytes, 1 << 20, error)) << error;
    EXPECT_EQ(bytes, std::string(300, 'u')); // stored deflated
    ASSERT_TRUE(image->read(*image->find("java/sql/Driver.class"), bytes, 1 << 20, error)) << error;
    EXPECT_EQ(bytes, items[0].bytes);
    EXPECT_EQ(image->find("java/lang/Missing.class"), nullptr);
    EXPECT_EQ(image->moduleOfPackage("java/sql"), "java.sql");
    EXPECT_EQ(image->moduleOfPackage("java/lang"), "java.base");
    EXPECT_EQ(image->moduleOfPackage("java"), "");
    EXPECT_FALSE(image->read(*image->find("java/lang/uniName.dat"), bytes, 299, error));
    EXPECT_NE(error.find("larger than 299 bytes"), std::string::npos) << error;
}

TEST(RuntimeImageTest, AnArchiveReaderReadsAnImageFileLikeAJar) {
    testsupport::TemporaryFolder folder;
    const std::string path =
        writeFile(folder.path() / "jdk/lib/modules", imagefixture::build(imagefixture::smallImage()).bytes());
    const std::string text = writeFile(folder.path() / "other/lib/modules", "no image\n");
    EXPECT_TRUE(JarReaderCache::isArchiveFile(String(path).value()));
    EXPECT_FALSE(JarReaderCache::isArchiveFile(String(text).value()));

    JarReader reader{String(path)};
    ASSERT_TRUE(reader.setIndexEnabled(true));
    ASSERT_TRUE(reader.open());
    EXPECT_TRUE(reader.isImage());
    std::vector<std::string> names;
    for (; (reader.getStatus() & JarReader::noCurrentEntry) == 0; reader.goToNextEntry())
        names.push_back(reader.getCurrentEntryNameBytes());
    EXPECT_EQ(names.size(), 5U);
    EXPECT_TRUE(reader.isIndexComplete());
    ASSERT_TRUE(reader.seekEntry(String("java/lang/Object.class")));
    const JarPosition place = reader.getPosition();
    std::string bytes;
    ASSERT_TRUE(reader.readCurrentEntry(bytes));
    EXPECT_EQ(bytes, "\xCA\xFE\xBA\xBE object");
    // Closed and opened again (as a cached reader is between uses), its places still hold.
    reader.close();
    ASSERT_TRUE(reader.open());
    ASSERT_TRUE(reader.goToPosition(place));
    EXPECT_EQ(reader.getCurrentEntryNameBytes(), "java/lang/Object.class");
    bool streamed = false;
    EXPECT_TRUE(reader.readCurrentEntryStream([&](std::istream& in) {
        std::string read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        streamed = read == bytes;
    }));
    EXPECT_TRUE(streamed);
}

TEST(RuntimeImageTest, DamagedImagesAreRefusedWithTheirReason) {
    struct Case {
        const char* what;
        std::function<void(Parts&)> damage;
        const char* reason; // in the error of the open, or else of reading every resource
    };
    const auto lastByte = [](std::string& part) -> char& { return part.back(); };
    const std::vector<Case> cases = {
        {"no image", [](Parts& p) { p.header.replace(0, 4, "PK\3\4"); }, "it is no runtime image"},
        {"a later format", [](Parts& p) { p.header[6] = 2; }, "format version 2.0"},
        {"an index cut short",
         [](Parts& p) {
             p.strings.resize(3);
             p.resources.clear();
         },
         "its index is damaged"},
        {"an empty file", [](Parts& p) { p = Parts{}; }, "it is no runtime image"},
        {"an unknown attribute", [](Parts& p) { p.locations[0] = static_cast<char>(9 << 3); }, "location 0"},
        {"a location without end", [&](Parts& p) { lastByte(p.locations) = 0x08; },
         "is cut short or unknown"},
        {"a location outside its table", [](Parts& p) { p.offsets.replace(0, 4, "\xFF\xFF\0\0", 4); },
         "location 0"},
        {"a name without end", [&](Parts& p) { lastByte(p.strings) = 'x'; }, "has no end"},
        {"a name outside its table",
         [](Parts& p) {
             p.header[24] = 1;
             p.header[25] = 0;
         },
         "outside its string table"},
        {"a resource outside the file", [](Parts& p) { p.resources.resize(p.resources.size() - 5); },
         "lies outside the file"},
        {"a compression it does not read",
         [](Parts& p) {
             std::vector<Item> items = imagefixture::smallImage();
             items.back().compressor = "compact-cp";
             p = imagefixture::build(items);
         },
         "is compressed by \"compact-cp\""},
        {"a compressed form that does not unpack", [&](Parts& p) { lastByte(p.resources) ^= 0x55; },
         "does not unpack"},
        {"a size other than its index gives",
         [](Parts& p) {
             std::vector<Item> items = imagefixture::smallImage();
             p = imagefixture::build(items);
             // The compressed resource's size in the index (a two-byte attribute, 300) grows by one.
             const std::size_t at = p.locations.find(std::string("\x39\x01\x2C", 3));
             ASSERT_NE(at, std::string::npos);
             p.locations[at + 2] = 0x2D;
         },
         "its size is not the one"},
    };
    for (const Case& c : cases) {
        Parts parts = imagefixture::build(imagefixture::smallImage());
        c.damage(parts);
        std::string error;
        std::unique_ptr<RuntimeImage> image = RuntimeImage::fromBytes(parts.bytes(), error);
        if (image != nullptr) {
            std::string bytes;
            for (const RuntimeImage::Resource& resource : image->resources())
                if (!image->read(resource, bytes, 1 << 20, error))
                    break;
        }
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

} // namespace talvor
