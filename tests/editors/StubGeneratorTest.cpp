// Source stubs against byte-exact goldens (tests/fixtures/assist/stubs/*.stub): a class with a
// superclass and interfaces, generic and array types shortened name by name with their imports,
// java.lang and the own package left unimported, java.lang.reflect imported, return defaults per kind, a
// constructor, an interface in the unnamed package. TALVOR_UPDATE_GOLDENS=1 rewrites the goldens.

#include "editors/assist/StubGenerator.h"
#include "ParsedAssistDocument.h"
#include "core/FileUtils.h"
#include "editing/MemoryTextModel.h"
#include "platform/SingleLock.h"
#include "symbols/SymbolsLockState.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace talvor {

namespace {

const std::string kStubs = std::string(TALVOR_FIXTURES_DIR) + "/assist/stubs/";

std::string readFixture(const std::string& name) {
    std::string text;
    std::string error;
    EXPECT_TRUE(readRegularFile(kStubs + name, text, &error)) << error;
    return text;
}

// The stub of the class `className` of the fixture file, parsed as `path`.
std::string stubOf(const std::string& file, const std::string& path, const std::string& className) {
    testsupport::ParsedAssistDocument document(path);
    const MemoryTextModel text(readFixture(file));
    document.reparse(text, 1, false, nullptr);
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    auto* cls = dynamic_cast<ClassInfo*>(
        document.file().classes.find(SymbolsTable::Key{String(className), nullptr, 0}).get());
    EXPECT_NE(cls, nullptr) << className;
    return cls != nullptr ? StubGenerator::generateSourceStub(*cls) : std::string();
}

void expectGolden(const std::string& stub, const std::string& golden) {
    const char* update = std::getenv("TALVOR_UPDATE_GOLDENS");
    if (update != nullptr && std::string(update) == "1") {
        std::ofstream(kStubs + golden, std::ios::binary) << stub;
        return;
    }
    EXPECT_EQ(stub, readFixture(golden));
}

TEST(StubGeneratorTest, AClassStubMatchesItsGolden) {
    expectGolden(stubOf("Shapes.java", "/src/demo/shapes/Shapes.java", "Shape"), "Shape.stub");
}

TEST(StubGeneratorTest, AnInterfaceOfTheUnnamedPackageHasNoPackageLineAndDeclarationsOnly) {
    const std::string stub = stubOf("Loose.java", "/src/Loose.java", "Loose");
    expectGolden(stub, "Loose.stub");
    EXPECT_EQ(stub.find("package"), std::string::npos);
    // A sub-package of java.lang needs its import, or the stub would not name the class.
    EXPECT_NE(stub.find(" */\r\n\r\nimport java.lang.reflect.Method;\r\n\r\npublic interface Loose {"),
              std::string::npos);
}

TEST(StubGeneratorTest, TypesAreShortenedNameByName) {
    StubGenerator::ImportList imports;
    const TypeSpec type = TypeSpec::fromString(String("java.util.Map"));
    EXPECT_EQ(StubGenerator::shortTypeText(type, &imports), "Map");
    EXPECT_EQ(StubGenerator::shortName("java.util.Map.Entry", &imports), "Entry");
    EXPECT_EQ(StubGenerator::shortName("int", &imports), "int");
    EXPECT_EQ(imports, (StubGenerator::ImportList{"java.util.Map", "java.util.Map.Entry"}));
}

} // namespace

} // namespace talvor
