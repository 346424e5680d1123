// The parser frame and its recovery framework: frames, split errors, skipping, delimiters, the
// node factory of each parse, token names and the stop check.

#include "core/KillThreadException.h"
#include "core/ThreadStopSync.h"
#include "parsers/java/JavaLexer.hpp"
#include "parsers/java/JavaParser.hpp"
#include "parsers/java/JavaParserASTFactory.h"
#include "parsers/java/RecoveryScope.h"
#include "parsers/java/SyntaxTreeDump.h"
#include "parsers/java/TAdvNode.h"
#include "sourcemodel/JavaSourceParse.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace talvor {

namespace {

// A parser prepared over a text, for calling the frame operations directly.
struct PreparedParser {
    // The members are built in the order of their declarations below: the lexer reads from the
    // stream and the parser from the lexer, so that order has to stay. The errors vector is
    // declared last, yet init may take it, because the constructor body runs after all members
    // exist.
    explicit PreparedParser(const std::string& text) : in(text), lexer(in), parser(lexer) {
        parser.init(lexer, errors, "T.java", 8);
    }

    // Nodes come from the parser's own factory, so they belong to the tree of this parse. The type
    // is IDENT whatever the text, which keeps the expected dumps short.
    NodeRef node(const char* text) { return parser.nodeFactory().create(JavaParser::IDENT, text); }

    std::istringstream in;
    JavaLexer lexer;
    JavaParser parser;
    std::vector<ParseError> errors;
};

TEST(JavaParserFrame, ReplaceInFrameAppendsFirstInANewScopeThenReplaces) {
    PreparedParser p("");
    // The depth right after init is the baseline; the test compares against it instead of assuming
    // a number.
    const std::size_t depth = p.parser.frameDepth();
    {
        NodePair tree;
        RecoveryScope scope(tree, "test", p.parser);
        EXPECT_EQ(p.parser.frameDepth(), depth + 1);
        // The new scope's frame is empty, so there is nothing to replace and the node is appended.
        // The next replacement swaps the last entry: the frame goes from [a] to [b], and
        // addToFrame then makes it [b, c].
        p.parser.replaceInFrame(p.node("a"));
        ASSERT_EQ(p.parser.currentFrame().size(), 1u);
        p.parser.replaceInFrame(p.node("b"));
        ASSERT_EQ(p.parser.currentFrame().size(), 1u);
        EXPECT_EQ(p.parser.currentFrame()[0]->getText(), "b");
        p.parser.addToFrame(p.node("c"));
        EXPECT_EQ(p.parser.currentFrame().size(), 2u);
    }
    // Leaving the block destroys the scope, which closes its frame together with the entries b and
    // c. The outer frame is empty because nothing was ever added to it.
    EXPECT_EQ(p.parser.frameDepth(), depth);
    EXPECT_TRUE(p.parser.currentFrame().empty());
}

TEST(JavaParserFrame, TruncateFrameCutsBackOnceAndForgetsTheMark) {
    PreparedParser p("");
    // A mark of -1 means that no mark is set: truncateFrame then leaves both the frame and the
    // mark as they are.
    int unset = -1;
    p.parser.addToFrame(p.node("a"));
    p.parser.truncateFrame(unset);
    EXPECT_EQ(unset, -1);
    EXPECT_EQ(p.parser.currentFrame().size(), 1u);

    // A mark is the number of entries at the time it is taken, here 1 for [a]. The frame then
    // grows to [a, b] and becomes [a, c]. recordPartial cuts it back to one entry, appends d to
    // give [a, d], and resets the mark to -1 through its reference.
    int mark = p.parser.frameMark();
    EXPECT_EQ(mark, 1);
    p.parser.addToFrame(p.node("b"));
    p.parser.replaceInFrame(p.node("c"));
    p.parser.recordPartial(mark, p.node("d"));
    EXPECT_EQ(mark, -1);
    ASSERT_EQ(p.parser.currentFrame().size(), 2u);
    EXPECT_EQ(p.parser.currentFrame()[1]->getText(), "d");
    // A second record of the same run appends behind the first.
    p.parser.recordPartial(mark, p.node("e"));
    // With the mark already at -1 nothing is cut, so the frame becomes [a, d, e]. Without the
    // reset, d would have been lost here.
    ASSERT_EQ(p.parser.currentFrame().size(), 3u);
    EXPECT_EQ(p.parser.currentFrame()[2]->getText(), "e");
}

TEST(JavaParserFrame, SplitErrorsWrapCopiesOfTheFrameEntries) {
    PreparedParser p("");
    NodePair tree;
    RecoveryScope scope(tree, "test", p.parser);
    // An empty frame yields no error nodes, and addSplitErrors then leaves the tree's root null.
    EXPECT_FALSE(p.parser.buildSplitErrors());
    scope.addSplitErrors();
    EXPECT_FALSE(tree.root);

    NodeRef name = p.parser.nodeFactory().create(JavaParser::DOT, ".");
    name->addChild(p.node("a"));
    name->addChild(p.node("b"));
    // The name gets a parent before it enters the frame. Hanging the original below an error node
    // would change that parent, which is what the last two checks look for.
    NodeRef holder = p.node("holder");
    holder->addChild(name);
    p.parser.addToFrame(name);
    // A null entry is not dropped: it becomes an error node without children, the bare second
    // SPLIT_ERROR_EXPR in the dump.
    p.parser.addToFrame(NodeRef());
    scope.addSplitErrors();
    EXPECT_EQ(SyntaxTreeDump::brief(tree.root), "(SPLIT_ERROR_EXPR (DOT a b)) SPLIT_ERROR_EXPR");
    // The partial tree stays where it was built: the error node holds a copy.
    EXPECT_EQ(TNode::from(name)->getParent(), TNode::from(holder));
    EXPECT_NE(tree.root->getFirstChild(), name);
}

TEST(JavaParserFrame, DelimiterKinds) {
    PreparedParser p("");
    // Kind 0 marks a token that is no delimiter, and a semicolon is one of those. The opening
    // brace has the negative kind -1 and still counts as valid, so validity is a test against zero
    // and not for a positive number.
    const struct {
        int type;
        int kind;
    } cases[] = {
        {JavaParser::EOF_, 4},   {JavaParser::COMMA, 1}, {JavaParser::LCURLY, -1},
        {JavaParser::RCURLY, 2}, {JavaParser::SEMI, 0},  {JavaParser::IDENT, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JavaParserFrame::getDelimiterType(&p.parser, c.type), c.kind) << c.type;
        EXPECT_EQ(JavaParserFrame::isValidDelimiter(c.kind), c.kind != 0) << c.type;
    }
}

TEST(JavaParserFrame, SkipBalancedStopsAtTheDelimiterOfItsLevel) {
    // Commas inside braces opened during the skip do not end it: in "{ { a , b" the comma lies two
    // levels deep, so the skip runs on to the end of input.
    const struct {
        const char* text;
        int stopType;
        const char* stopText;
    } cases[] = {
        {"x , y", JavaParser::COMMA, ","},
        {"{ a , b } , c", JavaParser::COMMA, ","},
        {"a } b", JavaParser::RCURLY, "}"},
        {"{ a } b }", JavaParser::RCURLY, "}"},
        // End of input ends the skip at any depth.
        {"{ { a , b", JavaParser::EOF_, ""},
        {"", JavaParser::EOF_, ""},
    };
    for (const auto& c : cases) {
        PreparedParser p(c.text);
        p.parser.skipBalanced();
        // The delimiter is only looked at and stays the next token, so whoever called the skip
        // still has to consume it.
        EXPECT_EQ(p.parser.LA(1), c.stopType) << c.text;
        EXPECT_EQ(p.parser.LT(1)->getText(), c.stopText) << c.text;
    }
}

TEST(JavaParserFrame, SkipToDelimiterStopsBeforeAnyDelimiter) {
    // Unlike skipBalanced, this skip keeps no brace level: it stops at an opening brace too. In "a
    // b ; c , d" it passes the semicolon, which has kind 0, and stops at the comma.
    const struct {
        const char* text;
        int stopType;
    } cases[] = {
        {"a b ; c , d", JavaParser::COMMA},
        {"a { b", JavaParser::LCURLY},
        {"a b } c", JavaParser::RCURLY},
        {"", JavaParser::EOF_},
    };
    for (const auto& c : cases) {
        PreparedParser p(c.text);
        p.parser.skipToDelimiter();
        EXPECT_EQ(p.parser.LA(1), c.stopType) << c.text;
    }
}

TEST(JavaParserFrame, TokenNamesCoverExactlyTheVocabulary) {
    PreparedParser p("");
    // Valid token types run from 0 to 176. One past the end and a negative type both give a null
    // pointer, not an empty name. These numbers follow the grammar's vocabulary and have to change
    // with it.
    EXPECT_EQ(p.parser.getNumTokens(), 177);
    EXPECT_STREQ(p.parser.getTokenName(66), "an identifier");
    EXPECT_STREQ(p.parser.getTokenName(69), "';'");
    EXPECT_STREQ(p.parser.getTokenName(176), "FLOAT_SUFFIX");
    EXPECT_EQ(p.parser.getTokenName(177), nullptr);
    EXPECT_EQ(p.parser.getTokenName(-1), nullptr);
}

TEST(JavaParserFrame, TraceLinesShowTheRuleAndTheLookahead) {
    PreparedParser p("a\n  b");
    // The capture must start before the first trace call, and GetCapturedStdout below ends it.
    testing::internal::CaptureStdout();
    p.parser.traceIn("rule");
    p.parser.traceOut("rule");
    // The position is that of the next token, a at 1:1, while b on the second line appears only as
    // lookahead. Tracing consumes nothing, so the entry and exit lines differ only in their arrow.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              " > rule; 1:1: LA(1)==a, LA(2)==b\n < rule; 1:1: LA(1)==a, LA(2)==b\n");
}

TEST(JavaParserFrame, EachParseOwnsItsTreeAndMakesRangedNodesForTheirTypes) {
    const JavaSourceParse first = JavaSourceParse::runText("class A {}");
    const JavaSourceParse second = JavaSourceParse::runText("class B {}");
    ASSERT_TRUE(first.tree);
    ASSERT_TRUE(second.tree);
    // The handles are compared by the tree that owns them: two parses must not share one.
    EXPECT_NE(first.tree.tree(), second.tree.tree());
    EXPECT_EQ(first.tree->getType(), JavaParser::CLASS_DEF);
    // The node class depends on the token type: a CLASS_DEF is a plain node without a range, while
    // the OBJBLOCK checked below is a TAdvNode.
    EXPECT_EQ(TAdvNode::from(first.tree), nullptr);
    NodeRef body = first.tree->getFirstChild();
    // The body is not the first child; modifiers, name and clauses come before it.
    while (body && body->getType() != JavaParser::OBJBLOCK)
        body = body->getNextSibling();
    ASSERT_TRUE(body);
    const TAdvNode* ranged = TAdvNode::from(body);
    ASSERT_NE(ranged, nullptr);
    // Columns count from 1 and the end is inclusive: in "class B {}" and its twin the braces stand
    // at columns 9 and 10.
    EXPECT_EQ(ranged->getStartColumn(), 9);
    EXPECT_EQ(ranged->getEndColumn(), 10);
}

TEST(JavaParserFrame, EmptyInputsGiveNoTreeAndNoErrors) {
    // Stray semicolons at the top level are accepted and leave no node, so these sources look just
    // like an empty one.
    for (const char* text : {"", ";", "  ;  ; "}) {
        const JavaSourceParse parse = JavaSourceParse::runText(text);
        EXPECT_FALSE(parse.tree) << text;
        EXPECT_TRUE(parse.errors.empty()) << text;
    }
}

TEST(JavaParserFrame, AStreamIsParsedFromWhereItStands) {
    // A string stream not read yet gives up its string; one partly read, or a stream of another
    // kind, is read from its position.
    const std::string text = "int x; class A {}";
    // This must be the exact tail of the text above, since the offset is computed from the two
    // lengths: 17 - 10 = 7 characters to pass over.
    const std::string rest = "class A {}";
    std::istringstream fresh(text);
    std::istringstream partly(text);
    partly.seekg(static_cast<std::streamoff>(text.size() - rest.size()));
    std::stringstream other;
    other << text;
    other.ignore(static_cast<std::streamsize>(text.size() - rest.size()));
    const std::string expected = SyntaxTreeDump::lisp(JavaSourceParse::runText(rest).tree);
    const std::string whole = SyntaxTreeDump::lisp(JavaSourceParse::runText(text).tree);
    // If both dumps were equal, the checks below could not tell reading from the start from
    // reading from the position.
    ASSERT_NE(expected, whole);
    EXPECT_EQ(SyntaxTreeDump::lisp(JavaSourceParse::run(fresh, "T.java").tree), whole);
    EXPECT_EQ(SyntaxTreeDump::lisp(JavaSourceParse::run(partly, "T.java").tree), expected);
    EXPECT_EQ(SyntaxTreeDump::lisp(JavaSourceParse::run(other, "T.java").tree), expected);
}

TEST(JavaParserFrame, AStopRequestEndsTheParse) {
    talvor::ThreadStopSync sync;
    // The request has to be in force before anything is parsed; otherwise the expected exceptions
    // would have no cause.
    ASSERT_TRUE(sync.stopThreading(0));
    // The source also holds a syntax error, but the stop must leave run as an exception and not
    // end up as a recovered parse error.
    std::istringstream in("class A { void m() { x = ; } }");
    EXPECT_THROW(JavaSourceParse::run(in, "T.java", 8, &sync), KillThreadException);

    // The skips look at the stop flag on every token.
    PreparedParser skipping("a b c d , e");
    skipping.parser.setStopSync(&sync);
    // The exception does not clear the request, so the second skip on the same parser throws as
    // well.
    EXPECT_THROW(skipping.parser.skipBalanced(), KillThreadException);
    EXPECT_THROW(skipping.parser.skipToDelimiter(), KillThreadException);
}

} // namespace

} // namespace talvor
