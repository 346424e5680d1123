#include "editors/EditorTextStream.h"
#include "editors/ChunkInputStream.h"
#include "sourcemodel/HtmlSource.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <iterator>
#include <stdexcept>
#include <string>

namespace talvor {

namespace {

std::string bytesOf(std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
        text.push_back(static_cast<char>(i % 251)); // NUL bytes among them
    return text;
}

} // namespace

// Every byte arrives once, in order, whatever the length against the 4096-byte chunks.
TEST(EditorTextStreamTest, ReadsTheSnapshotInChunks) {
    for (const std::size_t length : {0u, 1u, 4095u, 4096u, 4097u, 8192u + 9u, 100000u}) {
        SCOPED_TRACE(length);
        const auto text = std::make_shared<const std::string>(bytesOf(length));
        EditorTextStream stream(text);
        const std::string read((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
        EXPECT_EQ(read, *text);
    }
}

// Across a refill the last 8 bytes stay readable behind the read position; positions count from
// the start of the stream, and a seek outside the held bytes fails instead of landing elsewhere.
TEST(EditorTextStreamTest, LookBackAndSeeksAcrossRefills) {
    const auto text = std::make_shared<const std::string>(bytesOf(10000));
    EditorTextStream stream(text);
    std::string first(4096, '\0');
    ASSERT_TRUE(stream.read(first.data(), 4096));
    EXPECT_EQ(stream.get(), static_cast<unsigned char>((*text)[4096])); // refill
    for (int back = 1; back <= 9; ++back)
        ASSERT_TRUE(stream.unget()) << back;
    EXPECT_EQ(stream.tellg(), std::streampos(4088));
    EXPECT_EQ(stream.get(), static_cast<unsigned char>((*text)[4088]));
    stream.unget();
    EXPECT_FALSE(stream.unget()); // a ninth byte back is gone
    stream.clear();
    EXPECT_EQ(stream.tellg(), std::streampos(4088));
    stream.seekg(4100);
    EXPECT_EQ(stream.get(), static_cast<unsigned char>((*text)[4100]));
    stream.seekg(0);
    EXPECT_TRUE(stream.fail()); // the source is not rewound
    stream.clear();
    EXPECT_EQ(stream.tellg(), std::streampos(4101));

    ChunkInputStream bare;
    char small[8];
    EXPECT_THROW(bare.buffer().setbuf(small, sizeof small), std::invalid_argument);
    EXPECT_EQ(bare.get(), std::char_traits<char>::eof()); // no storage: at its end
}

// A page parsed from the editor's stream gives the model parsing the file gives.
TEST(EditorTextStreamTest, ParsesAsTheFileParses) {
    std::string page = "<html>\n<body>\n";
    for (int i = 0; i < 400; ++i)
        page += "<p class=\"row\">line " + std::to_string(i) + "</p>\n";
    page += "<b></i></body>\n</html>\n";
    testsupport::TemporaryFolder folder;
    HtmlSource fromFile;
    fromFile.setPath(String(folder.write("page.html", page)));
    fromFile.parseFile(8, nullptr, 0);
    HtmlSource fromEditor;
    fromEditor.setPath(String(folder / "page.html"));
    EditorTextStream stream(std::make_shared<const std::string>(page));
    fromEditor.parseEditorText(stream, 8, nullptr, 1, 0);
    ASSERT_NE(fromFile.getTagTree(), nullptr);
    ASSERT_NE(fromEditor.getTagTree(), nullptr);
    EXPECT_EQ(fromEditor.getTagTree()->tagsByLine.size(), fromFile.getTagTree()->tagsByLine.size());
    EXPECT_GT(fromEditor.getTagTree()->tagsByLine.size(), 400u);
    EXPECT_EQ(fromEditor.getTagTree()->unmatchedEndTags.size(),
              fromFile.getTagTree()->unmatchedEndTags.size());
    EXPECT_EQ(fromEditor.getTagTree()->diagnostics.size(), fromFile.getTagTree()->diagnostics.size());
}

} // namespace talvor
