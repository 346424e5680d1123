/*
 * Supplies the working parts of a Java parser on the ANTLR runtime: token lookahead, partial trees
 * kept for broken code, resynchronising and a nesting limit. Given a lexer, it keeps the tokens
 * read in vectors and moves an index, so mark and rewind are mere index copies; otherwise the
 * runtime's buffer does the reading. Half-built trees are recorded in the top recovery frame, from
 * which they can be copied under SPLIT_ERROR_EXPR nodes into the result. While guessing, recording
 * and copying do nothing.
 */
#include "parsers/java/JavaParserFrame.h"

#include "core/KillThreadException.h"
#include "core/ThreadStopSync.h"
#include "parsers/java/JavaTokenTypes.hpp"
#include "parsers/java/RecoveryScope.h"
#include "parsers/java/TNode.h"
#include "symbols/ParseError.h"

#include <antlr/NoViableAltException.hpp>
#include <antlr/SemanticException.hpp>

#include <iostream>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace talvor {

namespace {

TNode* asNode(const NodeRef& ast) {
    return TNode::from(ast);
}

int lineOf(const NodeRef& ast) {
    const TNode* node = asNode(ast);
    return node != nullptr ? node->getLine() : 0;
}

int columnOf(const NodeRef& ast) {
    const TNode* node = asNode(ast);
    return node != nullptr ? node->getColumn() : 0;
}

int lineOf(TokenHandle token) {
    return token->getLine();
}

int columnOf(TokenHandle token) {
    return token->getColumn();
}

} // namespace

JavaParserFrame::JavaParserFrame(antlr::TokenBuffer& tokenBuf, int k) : antlr::LLkParser(tokenBuf, k) {
    // One frame is there from the start, because the frame methods use recoveryFrames.back()
    // without a check.
    pushFrame();
}

JavaParserFrame::JavaParserFrame(antlr::TokenStream& lexer, int k)
    : antlr::LLkParser(lexer, k), lexer_(&lexer) {
    pushFrame();
}

JavaParserFrame::JavaParserFrame(const antlr::ParserSharedInputState& state, int k)
    : antlr::LLkParser(state, k) {
    pushFrame();
}

JavaParserFrame::~JavaParserFrame() = default;

antlr::RefAST JavaParserFrame::getAST() {
    return antlr::RefAST();
}

void JavaParserFrame::checkStop() const {
    if (stopSync != nullptr && stopSync->stopRequested())
        throw KillThreadException();
}

void JavaParserFrame::setNodeRange(NodeRef node, int startLine, int startColumn, int endLine, int endColumn) {
    if (TNode* target = asNode(node)) {
        target->setStart(startLine, startColumn);
        target->setEnd(endLine, endColumn);
    }
}

// The end is the position `last` reports for itself; the length of its text is not added. A
// missing argument leaves the node's range as it was.
void JavaParserFrame::setNodeRange(NodeRef node, NodeRef first, NodeRef last) {
    if (node && first && last)
        setNodeRange(node, lineOf(first), columnOf(first), lineOf(last), columnOf(last));
}

void JavaParserFrame::setNodeRange(NodeRef node, TokenHandle first, NodeRef last) {
    if (node && first && last)
        setNodeRange(node, lineOf(first), columnOf(first), lineOf(last), columnOf(last));
}

void JavaParserFrame::setNodeRange(NodeRef node, NodeRef first, TokenHandle last) {
    if (node && first && last)
        setNodeRange(node, lineOf(first), columnOf(first), lineOf(last), columnOf(last));
}

void JavaParserFrame::setNodeRange(NodeRef node, TokenHandle first, TokenHandle last) {
    if (node && first && last)
        setNodeRange(node, lineOf(first), columnOf(first), lineOf(last), columnOf(last));
}

// The two vectors share their indexes: entry n of each belongs to token n. The type is read before
// the token is moved away.
void JavaParserFrame::fillLookahead(std::size_t at) {
    while (lookaheadTypes_.size() <= at) {
        antlr::RefToken token = lexer_->nextToken();
        lookaheadTypes_.push_back(token->getType());
        lookaheadTokens_.push_back(std::move(token));
    }
}

antlr::RefToken JavaParserFrame::LT(unsigned int i) {
    if (lexer_ == nullptr) {
        // The runtime's buffer drops consumed tokens, which the rules may still hold as handles:
        // what it hands out stays with the parser.
        antlr::RefToken token = antlr::LLkParser::LT(i);
        if (token && (lookaheadTokens_.empty() || lookaheadTokens_.back().get() != token.get()))
            lookaheadTokens_.push_back(token);
        return token;
    }
    // With head_ at 5, LT(1) is token 5 and LT(2) token 6. Tokens before head_ stay in the vector,
    // which is what lets rewind go back.
    const std::size_t at = head_ + i - 1;
    if (at >= lookaheadTokens_.size())
        fillLookahead(at);
    return lookaheadTokens_[at];
}

void JavaParserFrame::consume() {
    if (lexer_ == nullptr) {
        antlr::LLkParser::consume();
        return;
    }
    if (head_ >= lookaheadTypes_.size())
        fillLookahead(head_); // consumed unseen: the lexer still has to produce it
    ++head_;
}

// Compares the next token with the one just consumed. Without an own lexer the kept tokens are not
// indexed by head_, so the answer is false, as it is before the first token is consumed.
bool JavaParserFrame::nextTokenStartsLaterLine() {
    if (lexer_ == nullptr || head_ == 0)
        return false;
    const antlr::RefToken next = LT(1);
    const antlr::RefToken& previous = lookaheadTokens_[head_ - 1];
    return next && previous && next->getLine() > previous->getLine();
}

// The runtime's buffer counts open marks, so the mark taken to read the position is released at
// once.
unsigned int JavaParserFrame::inputPosition() {
    const unsigned int now = mark();
    rewind(now);
    return now;
}

unsigned int JavaParserFrame::mark() {
    if (lexer_ == nullptr)
        return antlr::LLkParser::mark();
    return static_cast<unsigned int>(head_);
}

void JavaParserFrame::rewind(unsigned int pos) {
    if (lexer_ == nullptr) {
        antlr::LLkParser::rewind(pos);
        return;
    }
    head_ = pos;
}

void JavaParserFrame::reportError(const antlr::RecognitionException& ex) {
    reportError(ex.getMessage());
}

// Filed at the next token. Once the nesting limit is passed, the errors that follow from it are
// dropped.
void JavaParserFrame::reportError(const std::string& message) {
    if (errorList != nullptr && !nestingStopped)
        errorList->emplace_back(LT(1), message);
}

// Leaves the input where the error arose, with no skip to the follow set as in the runtime.
void JavaParserFrame::recover(const antlr::RecognitionException&, const antlr::BitSet&) {}

void JavaParserFrame::traceIn(const char* ruleName) {
    ++traceDepth;
    writeTrace("> ", ruleName);
}

void JavaParserFrame::traceOut(const char* ruleName) {
    writeTrace("< ", ruleName);
    --traceDepth;
}

void JavaParserFrame::writeTrace(const char* prefix, const char* ruleName) {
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

bool JavaParserFrame::isExtraDelimiter(int) const {
    return false;
}

void JavaParserFrame::pushFrame() {
    recoveryFrames.emplace_back();
    appendNextToFrame = true;
}

// The next replaceInFrame appends, so it cannot overwrite the outer frame's last entry, which
// belongs to an earlier tree.
void JavaParserFrame::popFrame() {
    recoveryFrames.pop_back();
    appendNextToFrame = true;
}

void JavaParserFrame::clearCurrentFrame() {
    recoveryFrames.back().clear();
    appendNextToFrame = true;
}

// Starts a new entry. appendNextToFrame then goes false, so that replaceInFrame updates this entry
// as the tree grows.
void JavaParserFrame::addToFrame(NodeRef tree) {
    if (frameSuspendCount > 0 || isGuessing())
        return;
    recoveryFrames.back().push_back(tree);
    appendNextToFrame = false;
}

// Keeps one entry for a growing expression: after addToFrame(a), replacing with a.b and then a.b()
// leaves a.b() alone in that place.
void JavaParserFrame::replaceInFrame(NodeRef tree) {
    if (frameSuspendCount > 0 || isGuessing())
        return;
    std::vector<NodeRef>& frame = recoveryFrames.back();
    if (appendNextToFrame || frame.empty()) {
        frame.push_back(tree);
        appendNextToFrame = false;
    } else {
        frame.back() = tree;
    }
}

// Drops what was recorded after the mark: with a mark of 2 and five entries, the first two stay.
// The mark is set to -1 in every case, so a second call with it does nothing.
void JavaParserFrame::truncateFrame(int& rememberedSize) {
    if (rememberedSize != -1 && frameSuspendCount == 0 && !isGuessing()) {
        std::vector<NodeRef>& frame = recoveryFrames.back();
        if (frame.size() > static_cast<std::size_t>(rememberedSize))
            frame.resize(static_cast<std::size_t>(rememberedSize));
        appendNextToFrame = true;
    }
    rememberedSize = -1;
}

// -1 means no mark; truncateFrame and keepArgumentPartials both ignore it.
int JavaParserFrame::frameMark() const {
    if (inputState->guessing > 0)
        return -1;
    return static_cast<int>(recoveryFrames.back().size());
}

// Swaps the entries since the mark for one partial tree. The mark is used up, and the next
// replaceInFrame starts a new entry rather than changing this one.
void JavaParserFrame::recordPartial(int& mark, NodeRef node) {
    if (isGuessing())
        return;
    truncateFrame(mark);
    addToFrame(node);
    if (frameSuspendCount == 0)
        appendNextToFrame = true;
}

NodeRef JavaParserFrame::buildSplitErrors(std::size_t from) {
    NodeRef first;
    NodeRef last;
    const std::vector<NodeRef>& frame = recoveryFrames.back();
    // Judged over the whole frame, so an entry from `from` onwards is also left out when it lies
    // in an earlier one.
    const std::vector<bool> within = entriesWithinOthers(frame);
    for (std::size_t i = from; i < frame.size(); ++i) {
        // A step of a chain (a.b().c) is already part of the later step's copy; copying every
        // step would make a long broken chain quadratic in time and memory.
        if (within[i])
            continue;
        const NodeRef& entry = frame[i];
        // A copy: the partial tree may still hang in the tree it was built for, and a node must
        // never have two parents.
        NodeRef node = astFactory->make(
            (new NodeArray(2))
                ->add(astFactory->create(JavaTokenTypes::SPLIT_ERROR_EXPR, "SPLIT_ERROR_EXPR"))
                ->add(copyTree(entry)));
        if (!first)
            first = node;
        else
            last->setNextSibling(node);
        last = node;
    }
    return first;
}

// Tells for each entry whether another entry's tree holds it, by walking up the parent links. For
// entries a, a.b() and x, where a is a node inside a.b(), the answer is true, false, false.
std::vector<bool> JavaParserFrame::entriesWithinOthers(const std::vector<NodeRef>& frame) {
    std::unordered_set<const ModelNode*> entries;
    for (const NodeRef& entry : frame)
        entries.insert(asNode(entry));
    entries.erase(nullptr);
    // Whether a node lies below some entry; filled along each walk so that every node of the
    // partial trees is looked at once.
    std::unordered_map<const ModelNode*, bool> below;
    std::unordered_set<const ModelNode*> taken;
    std::vector<bool> within(frame.size(), false);
    std::vector<const ModelNode*> path;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        const TNode* node = asNode(frame[i]);
        if (node == nullptr)
            continue;
        if (!taken.insert(node).second) {
            within[i] = true; // the same tree twice
            continue;
        }
        path.clear();
        bool found = false;
        for (const ModelNode* up = node->getParent(); up != nullptr; up = up->getParent()) {
            if (const auto known = below.find(up); known != below.end()) {
                found = known->second;
                break;
            }
            path.push_back(up);
            if (entries.count(up) != 0) {
                found = true;
                break;
            }
        }
        // An entry met on the way is stored as true too. That suits later walks arriving from
        // beneath it; its own answer is worked out from its parent upwards.
        for (const ModelNode* visited : path)
            below.emplace(visited, found);
        within[i] = found;
    }
    return within;
}

// Adds the partial trees of broken arguments to the call as an ELIST behind its last child. The
// entry at the mark itself is passed over: with a mark of 2 and five entries, 3 and 4 are used,
// and with three entries nothing is added.
void JavaParserFrame::keepArgumentPartials(NodeRef call, int mark) {
    if (!call || mark < 0 || isGuessing() || frameSuspendCount > 0 ||
        recoveryFrames.back().size() <= static_cast<std::size_t>(mark) + 1)
        return;
    NodeRef arguments = buildSplitErrors(static_cast<std::size_t>(mark) + 1);
    if (!arguments)
        return;
    NodeRef list = astFactory->create(JavaTokenTypes::ELIST, "ELIST");
    list->setFirstChild(arguments);
    NodeRef last = call->getFirstChild();
    if (!last) {
        call->setFirstChild(list);
        return;
    }
    while (last->getNextSibling())
        last = last->getNextSibling();
    last->setNextSibling(list);
}

void JavaParserFrame::addSplitErrors(NodePair& tree) {
    NodeRef errors = buildSplitErrors();
    if (errors)
        astFactory->addASTChild(tree, errors);
}

int JavaParserFrame::getDelimiterType(JavaParserFrame* parser, int tokenType) {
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

bool JavaParserFrame::isValidDelimiter(int kind) {
    return kind != NoDelimiter;
}

// Stops in front of the delimiter. End of input counts as one, so the loop ends there at the
// latest.
void JavaParserFrame::skipToDelimiter() {
    while (getDelimiterType(this, LA(1)) == NoDelimiter) {
        checkStop();
        consume();
    }
}

// Skips to a comma or closing brace of the current level and leaves it unread. In "{ a , b } , c"
// the first comma is consumed at depth 1, the closing brace brings the depth back to 0, and the
// second comma ends the skip.
void JavaParserFrame::skipBalanced() {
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
        // Ends the skip at any depth, even inside open braces.
        case ExtraDelimiter:
            return;
        default:
            consume();
            break;
        }
    }
}

bool JavaParserFrame::requireAlt(bool viable) {
    if (!viable)
        noViableAlt();
    return true;
}

void JavaParserFrame::noViableAlt() {
    throw antlr::NoViableAltException(LT(1), getFilename());
}

void JavaParserFrame::matchRange(int lowest, int highest) {
    if (LA(1) < lowest || LA(1) > highest)
        noViableAlt();
    consume();
}

// passNestingLimit throws, and a constructor that throws gets no destructor call, so the depth is
// raised after the check. Otherwise the count would stay one too high.
JavaParserFrame::NestingLevel::NestingLevel(JavaParserFrame& parser) : parser_(parser) {
    if (parser_.nestingDepth >= maxNesting)
        parser_.passNestingLimit();
    ++parser_.nestingDepth;
}

// Puts an error node behind the noted node's first child when an exception cuts the work short.
// The uncaught count is compared with pending_ rather than zero, since the object may itself live
// during another exception's unwinding.
JavaParserFrame::MissingAfterTypeOnError::~MissingAfterTypeOnError() {
    // Any exception counts: those other than syntax errors (a stop, a failed allocation) end the
    // parse and its tree with it. A destructor must not throw, so a failed node is left out.
    if (!noted_ || std::uncaught_exceptions() <= pending_ || parser_.isGuessing())
        return;
    const NodeRef type = noted_->getFirstChild();
    if (!type)
        return;
    try {
        type->setNextSibling(
            parser_.astFactory->create(JavaTokenTypes::MISSING_ERROR_EXPR, "MISSING_ERROR_EXPR"));
    } catch (...) {
    }
}

void JavaParserFrame::passNestingLimit() {
    const std::string message =
        "Nesting deeper than " + std::to_string(maxNesting) + " levels; the rest of the file is not parsed";
    // While guessing the predicate just fails; the real parse meets the limit again.
    if (!isGuessing()) {
        // Reported before nestingStopped is set, since reportError drops messages from then on.
        // Reading to the end of input leaves the enclosing rules nothing more to parse.
        reportError(message);
        nestingStopped = true;
        while (LA(1) != JavaTokenTypes::EOF_) {
            checkStop();
            consume();
        }
    }
    throw antlr::SemanticException(message, getFilename(), LT(1)->getLine(), LT(1)->getColumn());
}

// Copies the node and all below it, but not its siblings; copyList takes those as well.
NodeRef JavaParserFrame::copyTree(NodeRef tree) {
    if (!tree || isGuessing())
        return NodeRef();
    // A recursive copy takes a frame per level; a left-nested operator chain is deeper than a
    // thread's stack allows.
    NodeRef root = astFactory->dup(tree);
    std::vector<std::pair<NodeRef, NodeRef>> pending{{tree, root}};
    while (!pending.empty()) {
        // Taken by value: a reference into the vector would dangle after pop_back.
        const auto [original, copy] = pending.back();
        pending.pop_back();
        NodeRef previous;
        for (NodeRef child = original->getFirstChild(); child; child = child->getNextSibling()) {
            NodeRef childCopy = astFactory->dup(child);
            if (previous)
                previous->setNextSibling(childCopy);
            else
                copy->setFirstChild(childCopy);
            previous = childCopy;
            pending.emplace_back(child, childCopy);
        }
    }
    return root;
}

NodeRef JavaParserFrame::copyList(NodeRef tree) {
    if (!tree || isGuessing())
        return NodeRef();
    NodeRef first;
    NodeRef previous;
    for (NodeRef node = tree; node; node = node->getNextSibling()) {
        NodeRef copy = copyTree(node);
        if (previous)
            previous->setNextSibling(copy);
        else
            first = copy;
        previous = copy;
    }
    return first;
}

// Goes back to the count the innermost open scope had when it opened. With no scope open, the
// counter keeps its value.
void JavaParserFrame::restoreLtCounter() {
    if (!openScopes.empty())
        ltCounter = openScopes.back()->ltCounterAtOpen();
}

} // namespace talvor
