// The values of source constants as a class file keeps them: literals and the operators of
// constant expressions, converted to the field's type; names and non-constants give none.

#include "sourcemodel/SourceConstants.h"

#include "classpath/PrimitiveTypeValue.h"
#include "platform/SingleLock.h"
#include "sourcemodel/JavaSourceFile.h"
#include "symbols/ClassInfo.h"
#include "symbols/FieldInfo.h"
#include "symbols/SymbolsLockState.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace talvor {

namespace {

TEST(SourceConstantsTest, ConstantFieldsKeepTheirValue) {
    // C is 31 * 2 = 62, then 62 % 7 = 6, plus octal 017, which is 15, giving 21. F adds 3, -1, -4
    // and 15 to reach 13. K is joined from left to right, so 1 and 2.0 are appended as text and
    // not summed. A char field shows its code and a boolean shows 1. N lacks static, O lacks final
    // and P is neither primitive nor String, so they have no value.
    const struct {
        const char* declaration;
        const char* value; // the initial value's text; empty for none
    } cases[] = {
        {"static final int A = 42;", "42"},
        {"static final long B = -(1L << 40) + 7;", "-1099511627769"},
        {"static final int C = 0x1F * 2 % 7 + 017;", "21"},
        {"static final int D = Integer.MAX_VALUE;", ""},
        {"static final int E = 7 / 0;", ""},
        {"static final int F = (int) 3.9 + ~0 + (-7 >> 1) + (-1 >>> 28);", "13"},
        {"static final char G = 'A' + 1;", "66"},
        {"static final boolean H = !true || 3 > 2;", "1"},
        {"static final double I = 1 / 4.0;", "0.25"},
        {"static final float J = 2.5f * 2;", "5"},
        {"static final String K = \"n=\" + 1 + 2.0 + 'c' + true + 1e10;", "n=12.0ctrue1.0E10"},
        {"static final String L = \"tab\\t\" + (char) 65;", "tab\tA"},
        {"static final int M = 2 > 1 ? 10 : 20;", "10"},
        {"final int N = 5;", ""},
        {"static int O = 5;", ""},
        {"static final Object P = \"text\";", ""},
    };
    std::string source = "class Constants {\n";
    for (const auto& c : cases)
        source += std::string("    ") + c.declaration + "\n";
    source += "}\ninterface Values { int Q = 3 * 3; }\n";
    JavaSourceFile file;
    std::istringstream in(source);
    file.parseStream(in, "Constants.java", 4, nullptr, 0, 0);
    // Taken once parsing has returned and held to the end of the test, so it covers each lookup in
    // the symbol tables below.
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    // Looks the class up in the file and the field in that class. A field without an initial value
    // gives an empty string, which is how the table writes "no constant".
    const auto valueOf = [&](const char* cls, const std::string& name) {
        auto* found =
            dynamic_cast<ClassInfo*>(file.classes.find(SymbolsTable::Key{String(cls), nullptr, 0}).get());
        EXPECT_NE(found, nullptr);
        auto* field = dynamic_cast<FieldInfo*>(
            found->fieldTable.find(SymbolsTable::Key{String(name), nullptr, 0}).get());
        EXPECT_NE(field, nullptr) << name;
        return field != nullptr && field->initialValue ? utf8OrEmpty(field->initialValue->toString())
                                                       : std::string();
    };
    // Field names are not stored in the table: the first row is looked up as A, the second as B,
    // and so on. A row added in the middle therefore means renaming the fields after it.
    char name = 'A';
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declaration);
        EXPECT_EQ(valueOf("Constants", std::string(1, name++)), c.value);
    }
    EXPECT_EQ(valueOf("Values", "Q"), "9") << "an interface's fields are constants";
}

} // namespace

} // namespace talvor
