// Getters and setters for a field of a parsed class, applied to the text and indented by the
// automatic indentation: after the first method in source order, only the accessors that are
// missing (another class's method of the same name does not count), the text's own line ends,
// refused fields and read-only texts changing nothing.

#include "editors/assist/AccessorGenerator.h"
#include "ParsedAssistDocument.h"
#include "core/FileUtils.h"
#include "editing/FoldData.h"
#include "editing/JavaDocumentStyler.h"
#include "editing/MemoryTextModel.h"
#include "platform/SingleLock.h"
#include "symbols/SymbolsLockState.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace talvor {

namespace {

class AccessorGeneratorTest : public ::testing::Test {
protected:
    void load(const std::string& lineEnd) {
        std::string source;
        std::string error;
        ASSERT_TRUE(
            readRegularFile(std::string(TALVOR_FIXTURES_DIR) + "/assist/Person.java", source, &error));
        if (lineEnd != "\n") {
            std::string converted;
            for (char c : source)
                converted += c == '\n' ? lineEnd : std::string(1, c);
            source = converted;
        }
        text.emplace(source);
        document.reparse(*text, 1, false, nullptr);
        styler.useJavaKeywords();
    }

    // Generates the accessors of `field` of `className` into the text; the plan's flags, or nothing.
    std::optional<AccessorGenerator::EditPlan> generate(const std::string& className,
                                                        const std::string& field, bool readOnly = false,
                                                        int indentWidth = 4) {
        std::optional<AccessorGenerator::EditPlan> plan;
        {
            platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
            auto* cls = dynamic_cast<ClassInfo*>(
                document.file().classes.find(SymbolsTable::Key{String(className), nullptr, 0}).get());
            EXPECT_NE(cls, nullptr);
            auto* found = dynamic_cast<FieldInfo*>(
                cls->fieldTable.find(SymbolsTable::Key{String(field), nullptr, 0}).get());
            EXPECT_NE(found, nullptr) << field;
            plan = AccessorGenerator::plan(*cls, *found, AccessorGenerator::lineEndOf(*text),
                                           AccessorGenerator::bracesOnOwnLine(*text));
        }
        if (!plan)
            return plan;
        const auto restyle = [this] { styler.style(*text, folds, 0, text->length()); };
        restyle();
        BraceAutoIndenter indenter(*text, BraceAutoIndenter::javaProfile(), indentWidth, false, &folds);
        if (!AccessorGenerator::apply(*plan, *text, readOnly, indenter, restyle))
            return std::nullopt;
        return plan;
    }

    std::string after(const std::string& start, int lines) const {
        const std::string all(text->characters());
        std::size_t end = all.find(start);
        for (int i = 0; i < lines && end != std::string::npos; ++i)
            end = all.find('\n', end + 1);
        return all.substr(all.find(start), end - all.find(start));
    }

    testsupport::ParsedAssistDocument document{"/src/demo/Person.java"};
    std::optional<MemoryTextModel> text;
    JavaDocumentStyler styler;
    FoldData folds;
};

TEST_F(AccessorGeneratorTest, BothAccessorsGoAfterTheFirstMethodIndented) {
    load("\n");
    const auto plan = generate("Person", "Name");
    ASSERT_TRUE(plan);
    EXPECT_TRUE(plan->getter && plan->setter);
    // The constructor ends on model line 12: the text goes to the start of the thirteenth line.
    EXPECT_EQ(plan->line, 12);
    // Braces as the file places them (after the head), one blank line between members, no blanks
    // left on the empty lines.
    EXPECT_EQ(after("    public Person() {", 12), "    public Person() {\n"
                                                  "    }\n"
                                                  "\n"
                                                  "    public String getName() {\n"
                                                  "        return Name;\n"
                                                  "    }\n"
                                                  "\n"
                                                  "    public void setName(String Name) {\n"
                                                  "        this.Name = Name;\n"
                                                  "    }\n"
                                                  "\n"
                                                  "    public void speak() {");
}

// A file that puts an opening brace on a line of its own gets its accessors so, indented by the
// width the editor indents with.
TEST_F(AccessorGeneratorTest, BracesFollowTheFilesStyleAndTheIndentWidth) {
    std::string source;
    std::string error;
    ASSERT_TRUE(readRegularFile(std::string(TALVOR_FIXTURES_DIR) + "/assist/Person.java", source, &error));
    std::string ownLines;
    for (char c : source) {
        if (c == '{' && !ownLines.empty() && ownLines.back() == ' ') {
            // "head {" becomes "head" and a line holding the brace at the head's indentation.
            ownLines.pop_back();
            const std::size_t lineStart = ownLines.rfind('\n') + 1;
            const std::size_t indent = ownLines.find_first_not_of(' ', lineStart) - lineStart;
            ownLines += "\n" + std::string(indent, ' ') + "{";
        } else {
            ownLines += c;
        }
    }
    text.emplace(ownLines);
    document.reparse(*text, 1, false, nullptr);
    styler.useJavaKeywords();
    ASSERT_TRUE(AccessorGenerator::bracesOnOwnLine(*text));
    const auto plan = generate("Bare", "size", false, 2);
    ASSERT_TRUE(plan);
    EXPECT_NE(std::string(text->characters()).find("  public int getSize()\n  {\n    return size;\n  }\n\n"),
              std::string::npos)
        << text->characters();
}

TEST_F(AccessorGeneratorTest, AnExistingAccessorIsNotWrittenAgainButAnotherClasssIsNoObstacle) {
    load("\n");
    auto plan = generate("Person", "age");
    ASSERT_TRUE(plan);
    EXPECT_FALSE(plan->getter);
    EXPECT_TRUE(plan->setter);
    EXPECT_EQ(std::string(text->characters()).find("int getAge()\n"), std::string::npos);
    EXPECT_NE(std::string(text->characters()).find("public void setAge(int age) {\n"), std::string::npos);
    // Other declares getWeight: Person still gets its own.
    plan = generate("Person", "weight");
    ASSERT_TRUE(plan);
    EXPECT_TRUE(plan->getter && plan->setter);
}

TEST_F(AccessorGeneratorTest, RefusedFieldsAndReadOnlyTextsChangeNothing) {
    load("\n");
    const std::string before(text->characters());
    for (const char* field : {"count", "title", "id"}) {
        SCOPED_TRACE(field);
        EXPECT_FALSE(generate("Person", field));
    }
    EXPECT_FALSE(generate("Person", "weight", true));
    EXPECT_EQ(std::string(text->characters()), before);
}

TEST_F(AccessorGeneratorTest, TheTextsLineEndsAndAClassWithoutMethods) {
    load("\r\n");
    const auto plan = generate("Bare", "size");
    ASSERT_TRUE(plan);
    const std::string all(text->characters());
    // After the class's first line, every line ended as the text's are, and a blank line before the
    // field that follows.
    EXPECT_NE(
        all.find("class Bare {\r\n\r\n    public int getSize() {\r\n        return size;\r\n    }\r\n\r\n"
                 "    public void setSize(int size) {\r\n        this.size = size;\r\n    }\r\n\r\n"
                 "    private int size;\r\n"),
        std::string::npos)
        << all;
    EXPECT_EQ(all.find("\r\r"), std::string::npos);
    std::size_t bare = 0;
    for (std::size_t i = 0; i < all.size(); ++i)
        bare += all[i] == '\n' && (i == 0 || all[i - 1] != '\r') ? 1 : 0;
    EXPECT_EQ(bare, 0U);
}

// An abstract first method has no body to follow: the accessors go after the first method that has
// one, never to the text's first line.
TEST_F(AccessorGeneratorTest, AnAbstractFirstMethodIsPassedOver) {
    load("\n");
    ASSERT_TRUE(generate("Shape", "label"));
    const std::string all(text->characters());
    EXPECT_EQ(all.rfind("package demo;", 0), 0U) << all;
    EXPECT_EQ(after("    public String toString() {", 12), "    public String toString() {\n"
                                                           "        return label;\n"
                                                           "    }\n"
                                                           "\n"
                                                           "    public String getLabel() {\n"
                                                           "        return label;\n"
                                                           "    }\n"
                                                           "\n"
                                                           "    public void setLabel(String label) {\n"
                                                           "        this.label = label;\n"
                                                           "    }\n"
                                                           "}");
}

} // namespace

} // namespace talvor
