/*
 * Checks the conversions between class-file access flags, modifier bits, keywords and syntax
 * tokens. A modifier set is built from flags, single bits or a MODIFIERS node and read back as
 * bits, display text or flags. Bits beyond the access flags may be held in a set, but they are
 * masked out when it is turned back into flags. The last test covers a separate flag-to-text
 * function whose keywords depend on the kind of declaration.
 */
#include "symbols/JavaModifiers.h"
#include "symbols/AccessFlagText.h"
#include "symbols/ModelTokenTypes.h"

#include "SymbolTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvor {

namespace {

namespace tt = ModelTokenTypes;
using symboltest::node;

// Collects the set positions in ascending order, which need not be the order in which the
// modifiers are displayed.
std::vector<int> bitsOf(const JavaModifiers& modifiers) {
    std::vector<int> bits;
    for (int bit = 0; bit < JavaModifiers::kBitCount; ++bit) {
        if (modifiers.test(bit))
            bits.push_back(bit);
    }
    return bits;
}

// For example, 0x0421 is 0x0001, 0x0020 and 0x0400, hence bits 0, 5 and 10. The text puts abstract
// (10) before synchronized (5), so it doesn't follow bit order.
TEST(JavaModifiersTest, FromAccessFlagsShownInDisplayOrder) {
    struct Case {
        std::uint16_t flags;
        std::vector<int> bits;
        const char* shown;
    } cases[] = {
        {0x0421, {0, 5, 10}, "public abstract synchronized"}, {0x4000, {}, ""},
        {0x0019, {0, 3, 4}, "public static final"},           {0x0006, {1, 2}, "protected private"},
        {0x08C0, {6, 7, 11}, "strictfp transient volatile"},  {0x0100, {8}, "native"},
    };
    for (const Case& c : cases) {
        const JavaModifiers modifiers = JavaModifiers::fromAccessFlags(c.flags);
        EXPECT_EQ(bitsOf(modifiers), c.bits) << std::hex << c.flags;
        EXPECT_EQ(modifiers.toString().toStdString(), c.shown) << std::hex << c.flags;
        // Only the low twelve bits come back: 0x4000 yields 0, while the other cases return
        // unchanged.
        EXPECT_EQ(modifiers.toAccessFlags(), c.flags & 0x0FFF) << std::hex << c.flags;
    }
}

TEST(JavaModifiersTest, MarkerBitsHaveEmptyNamesAndThreadsafeIsNeverShown) {
    JavaModifiers modifiers;
    modifiers.set(JavaModifiers::Public);
    modifiers.set(JavaModifiers::Abstract);
    modifiers.set(JavaModifiers::Interface);
    // The Interface marker has an empty name but still takes its separator, hence the trailing
    // blank.
    EXPECT_EQ(modifiers.toString().toStdString(), "public abstract ");

    JavaModifiers threadsafe;
    threadsafe.set(JavaModifiers::Threadsafe);
    EXPECT_EQ(threadsafe.toString().toStdString(), "");

    JavaModifiers masked;
    masked.set(JavaModifiers::Static);
    masked.set(JavaModifiers::Threadsafe);
    masked.set(JavaModifiers::Enum);
    // Static is bit 3, giving 0x0008; the other two bits lie outside the flag mask. In the names,
    // Threadsafe is skipped while Enum leaves an empty entry.
    EXPECT_EQ(masked.toAccessFlags(), 0x0008);
    std::vector<String> names;
    masked.collectNames(names);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].toStdString(), "static");
    EXPECT_EQ(names[1].toStdString(), "");

    // Setting a position outside the range is ignored. Since 15 is also what bitOfName returns for
    // an unknown name, setting that result changes nothing.
    JavaModifiers outOfRange;
    outOfRange.set(15);
    outOfRange.set(40);
    EXPECT_TRUE(outOfRange.empty());
    EXPECT_FALSE(outOfRange.test(15));
}

TEST(JavaModifiersTest, MapsNamesAndTokens) {
    EXPECT_EQ(JavaModifiers::bitOfName("public"), 0);
    EXPECT_EQ(JavaModifiers::bitOfName("threadsafe"), 12);
    EXPECT_EQ(JavaModifiers::bitOfName("Public"), 15);
    EXPECT_EQ(JavaModifiers::bitOfName(""), 15);
    EXPECT_EQ(JavaModifiers::bitOfToken(tt::LITERAL_static), 3);
    EXPECT_EQ(JavaModifiers::bitOfToken(tt::LITERAL_final), 4);
    // An unknown token gives -1, whereas an unknown name gives 15, so callers must test for the
    // right value.
    EXPECT_EQ(JavaModifiers::bitOfToken(tt::IDENT), -1);
}

TEST(JavaModifiersTest, FromModifiersNode) {
    const NodeRef modifiers =
        node(tt::MODIFIERS, "MODIFIERS",
             {node(tt::LITERAL_public, "public"), node(tt::ANNOTATION, "final"),
              node(tt::LITERAL_static, "static"), node(tt::IDENT, "final"), node(tt::IDENT, "unknown")});
    // Bit 4 can only come from a child's text, as no child has the token type of final. The text
    // "unknown" adds no bit.
    EXPECT_EQ(bitsOf(JavaModifiers::fromModifiersNode(modifiers)), (std::vector<int>{0, 3, 4}));
    // The node's type is checked first: a modifier below a TYPE node is not read, and a null node
    // gives an empty set.
    EXPECT_TRUE(JavaModifiers::fromModifiersNode(node(tt::TYPE, "TYPE", {node(tt::LITERAL_public, "public")}))
                    .empty());
    EXPECT_TRUE(JavaModifiers::fromModifiersNode(NodeRef()).empty());
}

// The flag 0x0020 reads as super on a class and synchronized on a method, and has no keyword on a
// field or nested class. Flags without a keyword, such as 0x8000 on a method, are left out of the
// text.
TEST(AccessFlagTextTest, KeywordsDependOnTheDeclaration) {
    struct Case {
        std::uint16_t flags;
        AccessFlagTarget target;
        const char* text;
    } cases[] = {
        {0x0021, AccessFlagTarget::Class, "public super"},
        {0x0021, AccessFlagTarget::Method, "public synchronized"},
        {0x0021, AccessFlagTarget::Field, "public"},
        {0x0021, AccessFlagTarget::NestedClass, "public"},
        {0x8001, AccessFlagTarget::Method, "public"},
        {0x0E08, AccessFlagTarget::Class, "static interface abstract strict"},
        {0x0000, AccessFlagTarget::Class, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(accessFlagsToText(c.flags, c.target), c.text) << std::hex << c.flags;
    EXPECT_EQ(modifierNameOfAccessFlag(0x1000, AccessFlagTarget::Method), nullptr);
}

} // namespace

} // namespace talvor
