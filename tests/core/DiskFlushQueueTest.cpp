#include "core/DiskFlushQueue.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace talvor {

namespace {

namespace fs = std::filesystem;

// Saved files, one saved twice, one linked, and files gone before their flush: the queue flushes what
// is there, says which were not and why, and stays usable after them.
TEST(DiskFlushQueueTest, FlushesWhatIsThereAndReportsWhatIsGone) {
    testsupport::TemporaryFolder folder;
    const std::string saved = folder.write("src/A.java", "class A {}");
    const std::string again = folder.write("src/B.java", "class B {}");
    fs::create_symlink(saved, folder / "link.java");
    const std::string gone = folder.write("src/Gone.java", "class Gone {}");
    fs::remove(gone);
    const std::string goneFolder = folder / "removed/C.java";

    DiskFlushQueue queue;
    for (const std::string& path : {saved, again, again, folder / "link.java", gone, goneFolder})
        queue.add(path);
    ASSERT_TRUE(queue.waitFlushed(30000));
    const std::vector<std::string> failures = queue.failures();
    ASSERT_EQ(failures.size(), 2u);
    for (const std::string& path : {gone, goneFolder}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(failures[0].rfind(path + ": ", 0) == 0 || failures[1].rfind(path + ": ", 0) == 0);
    }

    // Later files go on; a file added after the last wait is waited for by the next.
    folder.write("src/D.java", "class D {}");
    queue.add(folder / "src/D.java");
    EXPECT_TRUE(queue.waitFlushed(30000));
    EXPECT_EQ(queue.failures().size(), 2u);
}

} // namespace

} // namespace talvor
