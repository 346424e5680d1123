#pragma once

#include "parsers/java/JavaParserASTFactory.h"
#include "parsers/java/NodePair.h"
#include "parsers/java/TokenHandle.h"
#include "symbols/KeptNode.h"

#include <antlr/LLkParser.hpp>
#include <antlr/RecognitionException.hpp>
#include <antlr/TokenStream.hpp>

#include <exception>
#include <string>
#include <vector>

namespace talvor {

class ParseError;

class ThreadStopSync;

// The hand-written part of the Java parser under the generated rules: the error list, the stop
// check, node ranges and the recovery frames, stacks of the partial trees that survive an error
// as SPLIT_ERROR_EXPR nodes.
class JavaParserFrame : public antlr::LLkParser {
public:
    // Kinds of delimiter that end a skip (getDelimiterType).
    enum DelimiterKind {
        NoDelimiter = 0,
        CommaDelimiter = 1,
        CloseBraceDelimiter = 2,
        ExtraDelimiter = 3,
        EndOfInputDelimiter = 4,
        OpenBraceDelimiter = -1
    };

    JavaParserFrame(antlr::TokenBuffer& tokenBuf, int k);
    JavaParserFrame(antlr::TokenStream& lexer, int k);
    JavaParserFrame(const antlr::ParserSharedInputState& state, int k);
    ~JavaParserFrame() override;

    // The owner's stop handle; may stay null. Read by checkStop only.
    void setStopSync(const talvor::ThreadStopSync* sync) { stopSync = sync; }

    // Throws KillThreadException when the owner asked the parse to stop.
    void checkStop() const;

    // Gives a ranged node the extent from the first to the last node of its construct.
    void setNodeRange(NodeRef node, NodeRef first, NodeRef last);
    void setNodeRange(NodeRef node, TokenHandle first, NodeRef last);
    void setNodeRange(NodeRef node, NodeRef first, TokenHandle last);
    void setNodeRange(NodeRef node, TokenHandle first, TokenHandle last);

    // Look-ahead over the lexer the parser was made with: tokens are pulled as the parser looks
    // ahead, as the runtime's buffer does, and kept with their types beside them, so a decision
    // reads an int instead of calling into the token. A parser made over a token buffer or a
    // shared input state uses the runtime's.
    int LA(unsigned int i) override {
        if (lexer_ == nullptr)
            return antlr::LLkParser::LA(i);
        const std::size_t at = head_ + i - 1;
        if (at >= lookaheadTypes_.size())
            fillLookahead(at);
        return lookaheadTypes_[at];
    }
    antlr::RefToken LT(unsigned int i) override;
    void consume() override;
    unsigned int mark() override;
    void rewind(unsigned int pos) override;

    // Whether LT(1) starts on a later line than the token consumed before it; false at the start
    // and over a token buffer, where that token is not kept.
    bool nextTokenStartsLaterLine();
    // The index of LT(1) in the input, without a mark left behind.
    unsigned int inputPosition();

    void reportError(const antlr::RecognitionException& ex) override;
    void reportError(const std::string& message) override;
    // Recovery is the scopes' business: the runtime's own consumes nothing.
    void recover(const antlr::RecognitionException& ex, const antlr::BitSet& tokenSet) override;

    // Rule entry and exit lines of a parser built with tracing, on the standard output.
    void traceIn(const char* ruleName) override;
    void traceOut(const char* ruleName) override;

    // The hook through which a parser adds delimiter kinds of its own; none for Java.
    virtual bool isExtraDelimiter(int tokenType) const;

    // The tree the last rule left (returnAST of the generated part).
    virtual NodeRef returnedTree() const = 0;
    // The runtime's tree of the last rule: none, the rules build ours (returnedTree).
    antlr::RefAST getAST() override;

    // The factory of this parse's nodes and the tree that owns them.
    JavaParserASTFactory& nodeFactory() { return nodeFactory_; }
    const SyntaxTree::Ref& tree() const { return nodeFactory_.treeRef(); }
    // The tree the last rule left, kept with its arena.
    KeptNode keptTree() const { return KeptNode(returnedTree()); }

    // Frame operations; all do nothing while frameSuspendCount is above 0.
    void addToFrame(NodeRef tree);
    void replaceInFrame(NodeRef tree);
    void truncateFrame(int& rememberedSize);
    // The current frame's size when not guessing, else -1: the mark of an expression rule.
    int frameMark() const;
    // Records a finished node: cuts the frame back to the mark, appends the node and lets the
    // next replaceInFrame append behind it.
    void recordPartial(int& mark, NodeRef node);

    // One SPLIT_ERROR_EXPR per entry of the current frame (from entry `from` on), linked as siblings;
    // null for none.
    NodeRef buildSplitErrors(std::size_t from = 0);
    // The partial trees recorded after the call's own entry at `mark` (its broken arguments) as the
    // SPLIT_ERROR_EXPR entries of an ELIST below `call`: super(String.fo stays in the tree.
    void keepArgumentPartials(NodeRef call, int mark);
    void addSplitErrors(NodePair& tree);

    static int getDelimiterType(JavaParserFrame* parser, int tokenType);
    static bool isValidDelimiter(int kind);
    void skipToDelimiter();
    void skipBalanced();

    // Deepest nesting of recursive constructs (parentheses, operators, blocks, statements, bodies,
    // initialisers, type arguments, annotations) a parse follows. A hostile or generated file
    // nested deeper would exhaust the thread's stack; past the limit the parse reports one error,
    // skips the rest of the input and ends with the tree built so far. A level costs up to about
    // 1.3 KB of stack in an optimised build and 6.7 KB under the address sanitizer (a nested class
    // body), so the limit stays within 3.4 MB of an 8 MB stack; java.base nests 64 levels at most.
    static constexpr int maxNesting = 500;

    // One level of nesting for the lifetime of a rule that recurses; throws a
    // RecognitionException instead when the level would pass maxNesting.
    class NestingLevel {
    public:
        explicit NestingLevel(JavaParserFrame& parser);
        ~NestingLevel() { --parser_.nestingDepth; }
        NestingLevel(const NestingLevel&) = delete;
        NestingLevel& operator=(const NestingLevel&) = delete;

    private:
        JavaParserFrame& parser_;
    };

    // Gives the noted node's first child a MISSING_ERROR_EXPR sibling when a syntax error leaves
    // the rule (not while guessing). A cleanup instead of a handler that rethrows: the error's
    // unwinding goes on from here instead of starting over, which costs as much as the first throw.
    class MissingAfterTypeOnError {
    public:
        MissingAfterTypeOnError(JavaParserFrame& parser, const NodeRef& noted)
            : parser_(parser), noted_(noted), pending_(std::uncaught_exceptions()) {}
        ~MissingAfterTypeOnError();
        MissingAfterTypeOnError(const MissingAfterTypeOnError&) = delete;
        MissingAfterTypeOnError& operator=(const MissingAfterTypeOnError&) = delete;

    private:
        JavaParserFrame& parser_;
        const NodeRef& noted_;
        const int pending_;
    };

    // True once the nesting limit ended the parse.
    bool nestingLimitPassed() const { return nestingStopped; }

    std::size_t frameDepth() const { return recoveryFrames.size(); }
    const std::vector<NodeRef>& currentFrame() const { return recoveryFrames.back(); }
    int ltCount() const { return ltCounter; }

protected:
    friend class RecoveryScope;

    // Throws the runtime's no-viable-alternative exception at LT(1) unless the choice is viable;
    // usable inside predicates, which run while guessing too.
    bool requireAlt(bool viable);
    [[noreturn]] void noViableAlt();
    // Matches one token of the type range; the generated code uses it for token ranges.
    void matchRange(int lowest, int highest);

    NodeRef copyTree(NodeRef tree);
    NodeRef copyList(NodeRef tree);
    bool isGuessing() const { return inputState->guessing > 0; }
    // Puts back the count of open '<' that the innermost recovery scope started with.
    void restoreLtCounter();

    void writeTrace(const char* prefix, const char* ruleName);
    // For each frame entry: true when it lies inside another entry's tree or repeats one.
    static std::vector<bool> entriesWithinOthers(const std::vector<NodeRef>& frame);
    [[noreturn]] void passNestingLimit();
    void setNodeRange(NodeRef node, int startLine, int startColumn, int endLine, int endColumn);
    void pushFrame();
    void popFrame();
    void clearCurrentFrame();

    // Pulls tokens from the lexer until index `at` of the look-ahead exists.
    void fillLookahead(std::size_t at);

    JavaParserASTFactory nodeFactory_;
    // The generated rules' factory (the runtime's member of the same name stays unset).
    JavaParserASTFactory* const astFactory = &nodeFactory_;

    antlr::TokenStream* lexer_ = nullptr;
    std::vector<int> lookaheadTypes_;
    // Every token of the parse stays until the parser goes: the rules hold their labels as
    // plain handles (TokenHandle). Over the runtime's buffer, the tokens it handed out.
    std::vector<antlr::RefToken> lookaheadTokens_;
    std::size_t head_ = 0; // index of LT(1), the input position

    int ltCounter = 0;
    const talvor::ThreadStopSync* stopSync = nullptr;
    bool appendNextToFrame = true;
    int frameSuspendCount = 0;
    std::vector<std::vector<NodeRef>> recoveryFrames;
    std::vector<ParseError>* errorList = nullptr;
    std::vector<class RecoveryScope*> openScopes;
    int nestingDepth = 0;
    // Set when the nesting limit ended the parse: the enclosing rules unwind at end of input
    // without reporting the consequences.
    bool nestingStopped = false;
    // The object of the array-element predicate's text.
    JavaParserFrame* const handle = this;
};

} // namespace talvor
