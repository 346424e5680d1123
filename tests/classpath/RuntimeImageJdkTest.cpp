// The machine JDK's runtime image ("lib/modules") read as an archive gives what its jmods give: the
// same class entries, with the same bytes.
#include "classpath/JarReader.h"
#include "classpath/RuntimeImage.h"

#include "support/TestJdk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace talvor {

namespace {

// The bit is set once the reader has moved past its last entry, which ends the loop, and an
// archive without entries never enters it. The walk moves the reader's position, so whoever uses
// the reader next has to seek first.
std::set<std::string> classEntries(JarReader& reader) {
    std::set<std::string> names;
    for (reader.goToFirstEntry(); (reader.getStatus() & JarReader::noCurrentEntry) == 0;
         reader.goToNextEntry())
        if (reader.getCurrentEntryNameBytes().ends_with(".class"))
            names.insert(reader.getCurrentEntryNameBytes());
    return names;
}

// The seek has to come first, because the read takes whatever entry the reader stands on. The
// checks are EXPECT, as ASSERT cannot be used in a function that returns a value.
std::string entryBytes(JarReader& reader, const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(reader.seekEntry(String(name))) << name;
    EXPECT_TRUE(reader.readCurrentEntry(bytes)) << name;
    return bytes;
}

} // namespace

TEST(RuntimeImageJdkTest, TheImageHoldsTheClassesOfTheJmodsWithTheirBytes) {
    TALVOR_REQUIRE_JDK();
    const std::filesystem::path home = testsupport::machineJdk()->home;
    const std::filesystem::path modules = home / "lib/modules";
    TALVOR_REQUIRE(std::filesystem::exists(modules) && std::filesystem::is_directory(home / "jmods"),
                   "no lib/modules and jmods/ in " << home.string());
    JarReader image{String(modules.string())};
    ASSERT_TRUE(image.open());
    ASSERT_TRUE(image.isImage());
    const std::set<std::string> fromImage = classEntries(image);

    std::set<std::string> fromJmods;
    std::size_t jmods = 0;
    for (const auto& file : std::filesystem::directory_iterator(home / "jmods")) {
        JarReader jmod{String(file.path().string())};
        ASSERT_TRUE(jmod.open()) << file.path();
        // Every jmod has its own module-info.class; in the merged set that name counts once.
        fromJmods.merge(classEntries(jmod));
        ++jmods;
    }
    // Floors against an empty comparison: two sets with nothing in them would agree as well.
    EXPECT_GT(jmods, 50U);
    EXPECT_GT(fromImage.size(), 20000U);
    // Told by the names that differ, not by two lists of twenty thousand.
    std::vector<std::string> onlyImage;
    std::vector<std::string> onlyJmods;
    // Needs sorted ranges, which std::set provides.
    std::set_difference(fromImage.begin(), fromImage.end(), fromJmods.begin(), fromJmods.end(),
                        std::back_inserter(onlyImage));
    std::set_difference(fromJmods.begin(), fromJmods.end(), fromImage.begin(), fromImage.end(),
                        std::back_inserter(onlyJmods));
    // This direction allows no exception: each class in a jmod must be in the image.
    EXPECT_EQ(onlyJmods, std::vector<std::string>{});
    // The image's linker adds classes of its own: method handle species and the module graph.
    std::erase_if(onlyImage, [](const std::string& name) {
        // Only names already absent from the jmods get here, so the wide first prefix excuses no
        // class that both sides hold.
        return name.starts_with("java/lang/invoke/") ||
               name.starts_with("jdk/internal/module/SystemModules$");
    });
    EXPECT_EQ(onlyImage, std::vector<std::string>{});

    JarReader base{String((home / "jmods/java.base.jmod").string())};
    ASSERT_TRUE(base.open());
    for (const char* name :
         {"java/lang/String.class", "java/lang/Object.class", "java/util/HashMap$Node.class"}) {
        const std::string bytes = entryBytes(image, name);
        // Two failed reads would both give empty strings and compare equal, so the size is checked
        // too.
        EXPECT_GT(bytes.size(), 100U) << name;
        EXPECT_EQ(bytes, entryBytes(base, name)) << name;
    }
}

} // namespace talvor
