// The tree parser over trees that the parser's recovery may leave: foreign nodes at the top level.

#include "parsers/java/JavaTreeParser.hpp"
#include "parsers/java/TNode.h"
#include "platform/SingleLock.h"
#include "sourcemodel/JavaSourceParse.h"
#include "sourcemodel/JavaSourceTestSupport.h"
#include "symbols/ModelTokenTypes.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/SymbolsLockState.h"

#include <gtest/gtest.h>

namespace talvor {

namespace {

using javasourcetest::walk;

// Each round builds the list foreign x, class A, foreign y, class B, so the pass meets a node that
// is no type declaration both at its start and in the middle, and still has to reach B behind it.
TEST(JavaTreeParserTest, ForeignTopLevelNodesArePassedOver) {
    const int foreignTypes[] = {ModelTokenTypes::IDENT, ModelTokenTypes::DOT, ModelTokenTypes::METHOD_CALL};
    for (int foreign : foreignTypes) {
        SCOPED_TRACE(foreign);
        const JavaSourceParse parse = JavaSourceParse::runText("class A {}\nclass B {}\n");
        ASSERT_TRUE(parse.tree);
        // A foreign node first, and another between the two classes.
        NodeRef first = javasourcetest::makeNode(foreign, "x");
        NodeRef between = javasourcetest::makeNode(foreign, "y");
        // The new node takes over A's old sibling before A is pointed at it. In the other order it
        // would be linked to itself and class B would drop out of the list.
        between->setNextSibling(parse.tree->getNextSibling());
        parse.tree->setNextSibling(between);
        first->setNextSibling(parse.tree);

        SourceFileInfo file;
        walk(file, KeptNode(first));
        EXPECT_TRUE(file.packageSet) << "the header is finished";
        EXPECT_EQ(file.classes.count(), 2);
    }
}

TEST(JavaTreeParserTest, TopLevelListsHoldTheTypesByKind) {
    const JavaSourceParse parse =
        JavaSourceParse::runText("class A {}\ninterface I {}\nenum E {}\n@interface N {}\nclass B {}\n");
    SourceFileInfo file;
    // The locks are taken here, in the order walk takes them, because the test reads the parser's
    // own lists after the pass and walk's parser is gone once it returns.
    SymbolsLockState& lock = SymbolsLockState::global();
    platform::SingleLock serializing(lock.serializeSemaphore, true);
    platform::SingleLock writing(lock.writeMutex, true);
    JavaTreeParser parser;
    parser.sourceFile = &file;
    parser.compilationUnit(parse.tree);
    // Joins the names in list order, so the expected text also checks that types of one kind keep
    // their source order.
    auto names = [](const std::vector<ClassInfo::ClassRef>& list) {
        std::string text;
        for (const ClassInfo::ClassRef& cls : list)
            text += cls->name.toStdString();
        return text;
    };
    EXPECT_EQ(names(parser.classes), "ANB") << "annotation types count as classes";
    EXPECT_EQ(names(parser.interfaces), "I");
    EXPECT_EQ(names(parser.enums), "E");
}

} // namespace

} // namespace talvor
