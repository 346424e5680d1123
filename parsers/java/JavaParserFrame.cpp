#include "parsers/java/JavaParserFrame.h"

#include "core/KillThreadException.h"
#include "core/ThreadStopSync.h"
#include "parsers/java/JavaTokenTypes.hpp"
#include "symbols/ParseError.h"
#include "parsers/java/RecoveryScope.h"
#include "parsers/java/TNode.h"

#include <antlr/ASTArray.hpp>
#include <antlr/NoViableAltException.hpp>

#include <iostream>

namespace {

TNode* asNode(const antlr::RefAST& ast)
{
    return dynamic_cast<TNode*>(ast.get());
}

int lineOf(const antlr::RefAST& ast)
{
    const TNode* node = asNode(ast);
    return node != nullptr ? node->getLine() : 0;
}

int columnOf(const antlr::RefAST& ast)
{
    const TNode* node = asNode(ast);
    return node != nullptr ? node->getColumn() : 0;
}

int lineOf(const antlr::RefToken& token)
{
    return token->getLine();
}

int columnOf(const antlr::RefToken& token)
{
    return token->getColumn();
}

} // namespace

JavaParserFrame::JavaParserFrame(antlr::TokenBuffer& tokenBuf, int k) : antlr::LLkParser(tokenBuf, k)
{
    pushFrame();
}

JavaParserFrame::JavaParserFrame(antlr::TokenStream& lexer, int k) : antlr::LLkParser(lexer, k)
{
    pushFrame();
}

JavaParserFrame::JavaParserFrame(const antlr::ParserSharedInputState& state, int k)
    : antlr::LLkParser(state, k)
{
    pushFrame();
}

JavaParserFrame::~JavaParserFrame() = default;

void JavaParserFrame::checkStop() const
{
    if (stopSync != nullptr && stopSync->stopRequested())
        throw KillThreadException();
}

void JavaParserFrame::setNodeRange(antlr::RefAST node, int startLine, int startColumn, int endLine,
                                   int endColumn)
{
    if (TNode* target = asNode(node)) {
        target->setStart(startLine, startColumn);
        target->setEnd(endLine, endColumn);
    }
}

void JavaParserFrame::setNodeRange(antlr::RefAST node, antlr::RefAST first, antlr::RefAST last)
{
    if (node && first && last)
        setNodeRange(node, lineOf(first), columnOf(first), lineOf(last), columnOf(last));
}

void JavaParserFrame::setNodeRange(antlr::RefAST node, antlr::RefToken first, antlr::RefAST last)
{
    if (node && first && last)
        setNodeRange(node, lineOf(first), columnOf(first), lineOf(last), columnOf(last));
}

void JavaParserFrame::setNodeRange(antlr::RefAST node, antlr::RefAST first, antlr::RefToken last)
{
    if (node && first && last)
        setNodeRange(node, lineOf(first), columnOf(first), lineOf(last), columnOf(last));
}

void JavaParserFrame::setNodeRange(antlr::RefAST node, antlr::RefToken first, antlr::RefToken last)
{
    if (node && first && last)
        setNodeRange(node, lineOf(first), columnOf(first), lineOf(last), columnOf(last));
}

void JavaParserFrame::reportError(const antlr::RecognitionException& ex)
{
    reportError(ex.getMessage());
}

void JavaParserFrame::reportError(const std::string& message)
{
    if (errorList != nullptr)
        errorList->emplace_back(LT(1), message);
}

void JavaParserFrame::recover(const antlr::RecognitionException&, const antlr::BitSet&)
{
}

void JavaParserFrame::traceIn(const char* ruleName)
{
    ++traceDepth;
    writeTrace("> ", ruleName);
}

void JavaParserFrame::traceOut(const char* ruleName)
{
    writeTrace("< ", ruleName);
    --traceDepth;
}

void JavaParserFrame::writeTrace(const char* prefix, const char* ruleName)
{
    traceIndent();
    std::cout << prefix << ruleName << (inputState->guessing > 0 ? "; [guessing]" : "; ") << LT(1)->getLine()
              << ':' << LT(1)->getColumn() << ": ";
    for (int i = 1; i <= 2; ++i) {
        if (i > 1)
            std::cout << ", ";
        std::cout << "LA(" << i << ")==";
        try {
            std::cout << LT(static_cast<unsigned int>(i))->getText();
        } catch (const antlr::ANTLRException& ex) {
            std::cout << "[error: " << ex.toString() << ']';
        }
    }
    std::cout << std::endl;
}

bool JavaParserFrame::isExtraDelimiter(int) const
{
    return false;
}

void JavaParserFrame::pushFrame()
{
    recoveryFrames.emplace_back();
    appendNextToFrame = true;
}

void JavaParserFrame::popFrame()
{
    recoveryFrames.pop_back();
    appendNextToFrame = true;
}

void JavaParserFrame::clearCurrentFrame()
{
    recoveryFrames.back().clear();
    appendNextToFrame = true;
}

void JavaParserFrame::addToFrame(antlr::RefAST tree)
{
    if (frameSuspendCount > 0 || isGuessing())
        return;
    recoveryFrames.back().push_back(tree);
    appendNextToFrame = false;
}

void JavaParserFrame::replaceInFrame(antlr::RefAST tree)
{
    if (frameSuspendCount > 0 || isGuessing())
        return;
    std::vector<antlr::RefAST>& frame = recoveryFrames.back();
    if (appendNextToFrame || frame.empty()) {
        frame.push_back(tree);
        appendNextToFrame = false;
    } else {
        frame.back() = tree;
    }
}

void JavaParserFrame::truncateFrame(int& rememberedSize)
{
    if (rememberedSize != -1 && frameSuspendCount == 0 && !isGuessing()) {
        std::vector<antlr::RefAST>& frame = recoveryFrames.back();
        if (frame.size() > static_cast<std::size_t>(rememberedSize))
            frame.resize(static_cast<std::size_t>(rememberedSize));
        appendNextToFrame = true;
    }
    rememberedSize = -1;
}

int JavaParserFrame::frameMark() const
{
    if (inputState->guessing > 0)
        return -1;
    return static_cast<int>(recoveryFrames.back().size());
}

void JavaParserFrame::recordPartial(int& mark, antlr::RefAST node)
{
    if (isGuessing())
        return;
    truncateFrame(mark);
    addToFrame(node);
    if (frameSuspendCount == 0)
        appendNextToFrame = true;
}

antlr::RefAST JavaParserFrame::buildSplitErrors()
{
    antlr::RefAST first;
    antlr::RefAST last;
    for (const antlr::RefAST& entry : recoveryFrames.back()) {
        // A copy: the partial tree may still hang in the tree it was built for, and a node must
        // never have two parents.
        antlr::RefAST node = astFactory->make((new antlr::ASTArray(2))
                                                  ->add(astFactory->create(JavaTokenTypes::SPLIT_ERROR_EXPR,
                                                                           "SPLIT_ERROR_EXPR"))
                                                  ->add(copyTree(entry)));
        if (!first)
            first = node;
        else
            last->setNextSibling(node);
        last = node;
    }
    return first;
}

void JavaParserFrame::addSplitErrors(antlr::ASTPair& tree)
{
    antlr::RefAST errors = buildSplitErrors();
    if (errors)
        astFactory->addASTChild(tree, errors);
}

int JavaParserFrame::getDelimiterType(JavaParserFrame* parser, int tokenType)
{
    switch (tokenType) {
    case JavaTokenTypes::EOF_:
        return EndOfInputDelimiter;
    case JavaTokenTypes::COMMA:
        return CommaDelimiter;
    case JavaTokenTypes::LCURLY:
        return OpenBraceDelimiter;
    case JavaTokenTypes::RCURLY:
        return CloseBraceDelimiter;
    default:
        return parser != nullptr && parser->isExtraDelimiter(tokenType) ? ExtraDelimiter : NoDelimiter;
    }
}

bool JavaParserFrame::isValidDelimiter(int kind)
{
    return kind != NoDelimiter;
}

void JavaParserFrame::skipToDelimiter()
{
    while (getDelimiterType(this, LA(1)) == NoDelimiter) {
        checkStop();
        consume();
    }
}

void JavaParserFrame::skipBalanced()
{
    int depth = 0;
    for (;;) {
        checkStop();
        switch (getDelimiterType(this, LA(1))) {
        case OpenBraceDelimiter:
            ++depth;
            consume();
            break;
        case CloseBraceDelimiter:
            if (--depth < 0)
                return;
            consume();
            break;
        case CommaDelimiter:
            if (depth == 0)
                return;
            consume();
            break;
        case EndOfInputDelimiter:
            // End of input ends the skip at any depth: the stream would yield EOF for ever.
            return;
        case ExtraDelimiter:
            return;
        default:
            consume();
            break;
        }
    }
}

bool JavaParserFrame::requireAlt(bool viable)
{
    if (!viable)
        noViableAlt();
    return true;
}

void JavaParserFrame::noViableAlt()
{
    throw antlr::NoViableAltException(LT(1), getFilename());
}

void JavaParserFrame::matchRange(int lowest, int highest)
{
    if (LA(1) < lowest || LA(1) > highest)
        noViableAlt();
    consume();
}

antlr::RefAST JavaParserFrame::copyTree(antlr::RefAST tree)
{
    if (!tree || isGuessing())
        return antlr::nullAST;
    return astFactory->dupTree(tree);
}

antlr::RefAST JavaParserFrame::copyList(antlr::RefAST tree)
{
    if (!tree || isGuessing())
        return antlr::nullAST;
    return astFactory->dupList(tree);
}

void JavaParserFrame::restoreLtCounter()
{
    if (!openScopes.empty())
        ltCounter = openScopes.back()->ltCounterAtOpen();
}
