#include "editors/language/EnclosingMethod.h"

#include "ParsedAssistDocument.h"

#include "editing/MemoryTextModel.h"

#include <gtest/gtest.h>

#include <string>

namespace talvor {

namespace {

const char* const kSource = "class A {\n"
                            "    void a() {\n"
                            "        int x;\n"
                            "    }\n"
                            "    int f;\n"
                            "    void b() {\n"
                            "        Runnable r = new Runnable() {\n"
                            "            int g;\n"
                            "            public void run() { int z; }\n"
                            "        };\n"
                            "    }\n"
                            "}\n";

TEST(EnclosingMethod, TheInnermostMethodAroundTheCaretOrNone) {
    MemoryTextModel text(kSource);
    testsupport::ParsedAssistDocument document("/tmp/A.java");
    document.reparse(text, 1, true, nullptr);
    const std::string source = kSource;
    const auto at = [&](const char* what) { return static_cast<int>(source.find(what)); };
    const struct {
        const char* name;
        const char* caretAt;
        const char* range; // the text of the range; nullptr: none
    } cases[] = {
        {"in a method's body", "int x", "{\n        int x;\n    }"},
        {"between the methods", "int f", nullptr},
        {"in an anonymous class's method", "int z", "{ int z; }"},
        {"in an anonymous class's body outside its methods", "int g", nullptr},
        {"in the method holding the anonymous class", "Runnable r",
         "{\n        Runnable r = new Runnable() {\n            int g;\n            public void run() { int "
         "z; }\n"
         "        };\n    }"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::pair<int, int>> range =
            EnclosingMethod::rangeAt(document.file(), text, at(c.caretAt));
        if (c.range == nullptr) {
            EXPECT_FALSE(range) << text.textRange(range->first, range->second);
            continue;
        }
        ASSERT_TRUE(range);
        EXPECT_EQ(text.textRange(range->first, range->second), c.range);
    }
}

} // namespace

} // namespace talvor
