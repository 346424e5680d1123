#include "parsers/java/JavaParser.hpp"

// The Java parser's own members, written in C++ and called from its rules: the start of a parse, the
// loops of its recovery scopes that skip to where a member or a statement can begin (they run over
// "any token", which the grammar cannot say), and the lookahead tests of its validating predicates.

#include "parsers/java/JavaLexer.hpp"
#include "parsers/java/JavaParserASTFactory.h"
#include "parsers/java/TNode.h"

#include <antlr/NoViableAltException.hpp>
#include <antlr/SemanticException.hpp>

namespace talvor {

namespace {

bool isModifierKeyword(int t) {
    return t == JavaParser::LITERAL_final || t == JavaParser::LITERAL_abstract ||
           t == JavaParser::LITERAL_strictfp || t == JavaParser::LITERAL_static ||
           (t >= JavaParser::LITERAL_private && t <= JavaParser::LITERAL_volatile);
}

bool isBuiltInTypeKeyword(int t) {
    return t >= JavaParser::LITERAL_void && t <= JavaParser::LITERAL_double;
}

bool isLiteralToken(int t) {
    return t >= JavaParser::NUM_INT && t <= JavaParser::NUM_DOUBLE;
}

bool isStatementKeyword(int t) {
    switch (t) {
    case JavaParser::LITERAL_if:
    case JavaParser::LITERAL_while:
    case JavaParser::LITERAL_do:
    case JavaParser::LITERAL_break:
    case JavaParser::LITERAL_continue:
    case JavaParser::LITERAL_return:
    case JavaParser::LITERAL_switch:
    case JavaParser::LITERAL_throw:
    case JavaParser::LITERAL_assert:
    case JavaParser::LITERAL_for:
    case JavaParser::LITERAL_try:
        return true;
    default:
        return false;
    }
}

bool isExpressionStart(int t) {
    switch (t) {
    case JavaParser::IDENT:
    case JavaParser::LITERAL_super:
    case JavaParser::LT_:
    case JavaParser::LPAREN:
    case JavaParser::LITERAL_this:
    case JavaParser::PLUS:
    case JavaParser::MINUS:
    case JavaParser::INC:
    case JavaParser::DEC:
    case JavaParser::BNOT:
    case JavaParser::LNOT:
    case JavaParser::LITERAL_new:
    case JavaParser::LITERAL_true:
    case JavaParser::LITERAL_false:
    case JavaParser::LITERAL_null:
        return true;
    default:
        return isBuiltInTypeKeyword(t) || isLiteralToken(t);
    }
}

// The tokens at which a class member can begin.
bool isClassMemberStart(int t) {
    switch (t) {
    case JavaParser::IDENT:
    case JavaParser::AT:
    case JavaParser::LT_:
    case JavaParser::LCURLY:
    case JavaParser::LITERAL_class:
    case JavaParser::LITERAL_interface:
    case JavaParser::LITERAL_enum:
        return true;
    default:
        return isModifierKeyword(t) || isBuiltInTypeKeyword(t);
    }
}

// The tokens at which a statement of a block can begin.
bool isStatementStart(int t) {
    return isExpressionStart(t) || isModifierKeyword(t) || t == JavaParser::AT || isStatementKeyword(t) ||
           t == JavaParser::SEMI || t == JavaParser::LCURLY || t == JavaParser::LITERAL_class;
}

// Where a statement list may pick up again after a broken statement.
bool isStatementResumePoint(int t) {
    return isModifierKeyword(t) || t == JavaParser::AT || isStatementKeyword(t) || t == JavaParser::SEMI ||
           t == JavaParser::LCURLY || t == JavaParser::LITERAL_class;
}

// Where the top level may pick up again after a broken type definition.
bool isTypeDefinitionStart(int la1, int la2) {
    if (isModifierKeyword(la1) || la1 == JavaParser::AT)
        return true;
    return (la1 == JavaParser::LITERAL_class || la1 == JavaParser::LITERAL_interface ||
            la1 == JavaParser::LITERAL_enum) &&
           (la2 == JavaParser::IDENT || la2 == JavaParser::LITERAL_interface);
}

bool isRealToken(int t) {
    return t >= JavaParser::BLOCK && t <= JavaParser::FLOAT_SUFFIX;
}

} // namespace

void JavaParser::init(JavaLexer& lexer, std::vector<ParseError>& errors, const std::string& fileName,
                      int tabWidth) {
    ltCounter = 0;
    setFilename(fileName);
    errorList = &errors;
    lexer.setFilename(fileName);
    lexer.setTabsize(tabWidth);
}

bool JavaParser::skipToTypeDefinition() {
    NodeRef skipped;
    for (;;) {
        checkStop();
        if (isTypeDefinitionStart(LA(1), LA(2))) {
            returnAST = NodeRef();
            return true;
        }
        if (!isRealToken(LA(1)) || isExtraDelimiter(LA(1)))
            break;
        if (!skipped)
            skipped = astFactory->create(LT(1));
        consume();
    }
    returnAST = skipped;
    return false;
}

void JavaParser::skipDottedNameTail() {
    while (LA(1) == IDENT || LA(1) == DOT || LA(1) == STAR) {
        checkStop();
        consume();
    }
    if (LA(1) == SEMI)
        consume();
}

bool JavaParser::skipToClassField() {
    NodeRef skipped;
    for (;;) {
        checkStop();
        bool typeMatched = false;
        if (LA(1) == IDENT && (LA(2) == IDENT || LA(2) == DOT || LA(2) == LBRACK || LA(2) == LT_)) {
            bool memberFollows = false;
            const unsigned int start = mark();
            ++inputState->guessing;
            try {
                classTypeSpec(false, false);
                typeMatched = true;
                match(IDENT);
                memberFollows = LA(1) == SEMI || LA(1) == LBRACK || LA(1) == LPAREN || LA(1) == ASSIGN;
            } catch (antlr::RecognitionException&) {
            }
            rewind(start);
            --inputState->guessing;
            if (memberFollows) {
                returnAST = skipped;
                return true;
            }
        }
        if (LA(1) == IDENT) {
            if (!skipped)
                skipped = astFactory->create(LT(1));
            if (typeMatched) {
                classTypeSpec(false, false);
            } else {
                consume();
                while (LA(1) == DOT && LA(2) == IDENT) {
                    consume();
                    consume();
                }
            }
            continue;
        }
        // A class literal ("default Object.class;") starts no member.
        if (LA(1) == DOT && LA(2) == LITERAL_class) {
            if (!skipped)
                skipped = astFactory->create(LT(1));
            consume();
            consume();
            continue;
        }
        if (isClassMemberStart(LA(1)) || LA(1) == SEMI) {
            returnAST = skipped;
            return true;
        }
        if (LA(1) == RCURLY || !isRealToken(LA(1)) || isExtraDelimiter(LA(1)))
            break;
        if (!skipped)
            skipped = astFactory->create(LT(1));
        consume();
    }
    returnAST = skipped;
    return false;
}

bool JavaParser::skipToStatement() {
    NodeRef skipped;
    for (;;) {
        checkStop();
        const int t = LA(1);
        if (t == RCURLY)
            break;
        if (t == COLON) {
            if (!skipped)
                skipped = astFactory->create(LT(1));
            while (LA(1) == COLON)
                consume();
            returnAST = skipped;
            return true;
        }
        if (isStatementResumePoint(t)) {
            returnAST = skipped;
            return true;
        }
        if (!isRealToken(t) || isExtraDelimiter(t))
            break;
        if (!skipped)
            skipped = astFactory->create(LT(1));
        consume();
    }
    returnAST = skipped;
    return false;
}

void JavaParser::recoverCaseLabel(bool& shouldConsume) {
    ++frameSuspendCount;
    try {
        caseRecovery(shouldConsume);
    } catch (...) {
        --frameSuspendCount;
        throw;
    }
    --frameSuspendCount;
}

void JavaParser::caseRecovery(bool& shouldConsume) {
    // A recovery that consumed nothing before this one: step over one token first.
    if (shouldConsume) {
        if (LA(1) == RCURLY)
            throw antlr::SemanticException("Internal inconsistency: should-consume is true but at RCURLY");
        consume();
        shouldConsume = false;
    }
    shouldConsume = true;
    auto isLabelOrKeywordStart = [](int t) {
        return t == LITERAL_case || t == LITERAL_default || isStatementResumePoint(t);
    };
    for (;;) {
        checkStop();
        const int t = LA(1);
        if (isLabelOrKeywordStart(t))
            return;
        if (t == EOF_ || t == RCURLY || t == COLON || !isRealToken(t) || isExtraDelimiter(t))
            break;
        consume();
        shouldConsume = false;
    }
    if (LA(1) == EOF_ || LA(1) == RCURLY)
        return;
    if (LA(1) != COLON)
        noViableAlt();
    consume();
    for (;;) {
        checkStop();
        const int t = LA(1);
        if (isStatementStart(t) || t == LITERAL_case || t == LITERAL_default)
            return;
        if (t == EOF_ || t == RCURLY || !isRealToken(t) || isExtraDelimiter(t))
            break;
        consume();
        shouldConsume = false;
    }
    if (LA(1) != EOF_ && LA(1) != RCURLY)
        noViableAlt();
}

bool JavaParser::chooseImportKind(NodeRef importNode) {
    if (LA(1) == LITERAL_static && isRealToken(LA(2))) {
        consume();
        if (importNode)
            importNode->setType(STATIC_IMPORT);
        return true;
    }
    return requireAlt(isRealToken(LA(1)));
}

// Only while guessing: whether what follows a parenthesised type makes it a cast. After a
// reference type a sign or ++/-- makes a binary expression instead.
bool JavaParser::castOperandStart(bool afterReferenceType) {
    const int t = LA(1);
    if (t == INC || t == DEC || t == MINUS || t == PLUS) {
        if (afterReferenceType)
            return false;
        consume();
        return true;
    }
    if (t == BNOT || t == LNOT || t == LPAREN) {
        consume();
        return true;
    }
    if (!isExpressionStart(t))
        return false;
    if (t == IDENT)
        consume();
    else if (t == LITERAL_new && (LA(2) == IDENT || isBuiltInTypeKeyword(LA(2)))) {
        consume();
        type();
    } else
        primaryExpression();
    if (LA(1) == DOT || LA(1) == LPAREN)
        consume();
    return true;
}

// Gates of the local-declaration and cast guesses. A failed guess costs an exception and a second
// pass over the tokens, and most statements (calls, assignments) and parenthesised expressions fail
// them at the token after a plain dotted name; these tests say "no" there without a guess and
// leave every other case (type arguments, array brackets, modifiers) to the guess.
int JavaParser::afterDottedName(int at) {
    while (LA(at + 1) == DOT && LA(at + 2) == IDENT)
        at += 2;
    return at + 1;
}

bool JavaParser::typeMayContinueAt(int at, int closing) {
    const int t = LA(at);
    return t == closing || t == LT_ || (t == LBRACK && LA(at + 1) == RBRACK);
}

bool JavaParser::declarationMayFollow() {
    return LA(1) != IDENT || typeMayContinueAt(afterDottedName(1), IDENT);
}

// A parenthesised dotted name is a cast only when an operand can follow it (castOperandStart):
// "(a) + b", "(a).b" and "(a);" fail the guess at the token after ')', so they go without one.
bool JavaParser::castMayFollow() {
    if (LA(2) != IDENT)
        return true;
    const int end = afterDottedName(2);
    if (LA(end) != RPAREN)
        return typeMayContinueAt(end, RPAREN);
    const int next = LA(end + 1);
    if (next == INC || next == DEC || next == MINUS || next == PLUS)
        return false;
    return next == BNOT || next == LNOT || next == LPAREN || isExpressionStart(next);
}

// The guess of a traditional for clause fails at the ':' of every enhanced for over a plain
// (dotted, builtin or array) type; its variable is followed by ':' with no '?' before it, which
// nothing in a for-init can take.
bool JavaParser::forInitMayFollow() {
    int at = 1;
    while (LA(at) == LITERAL_final)
        ++at;
    if (LA(at) == IDENT)
        at = afterDottedName(at);
    else if (isBuiltInTypeKeyword(LA(at)))
        ++at;
    else
        return true;
    while (LA(at) == LBRACK && LA(at + 1) == RBRACK)
        at += 2;
    return LA(at) != IDENT || LA(at + 1) != COLON;
}

bool JavaParser::brokenNameTail(NodePair& currentAST, bool recover) {
    if (!recover || LA(1) != DOT || LA(2) == IDENT || !isRealToken(LA(2)))
        return true;
    match(DOT);
    if (isGuessing())
        throw antlr::SemanticException("false");
    try {
        match(IDENT);
    } catch (antlr::RecognitionException& ex) {
        reportError(ex);
        ++frameSuspendCount;
        while (LA(1) == DOT)
            consume();
        --frameSuspendCount;
        NodeRef split = buildSplitErrors();
        if (split) {
            split->setNextSibling(NodeRef());
            currentAST.root = split;
            currentAST.child = split;
        }
    }
    return true;
}

void JavaParser::retryBodyStatement(NodePair& currentAST, RecoveryScope& scope) {
    // What the failed attempts built (SPLIT_ERROR_EXPR nodes) stays in the body, before the
    // statement that parses: "else if (args[i].eq" keeps args[i], which a member list reads.
    const NodeRef partial = currentAST.root;
    const auto keep = [&](NodeRef statement) {
        if (partial) {
            NodeRef last = partial;
            while (last->getNextSibling())
                last = last->getNextSibling();
            last->setNextSibling(statement);
            NodeRef block = astFactory->create(SLIST, "{");
            block->setFirstChild(partial);
            setNodeRange(block, partial, TokenHandle(LT(1)));
            statement = block;
        }
        currentAST.root = statement;
        currentAST.child = statement;
        currentAST.advanceChildToEnd();
    };
    for (;;) {
        if (scope.stopped || LA(1) == RCURLY || LA(1) == EOF_) {
            reportError(antlr::NoViableAltException(LT(1), getFilename()));
            keep(astFactory->create(EMPTY_STAT, ";"));
            return;
        }
        scope.clearFrame();
        try {
            blockStatement();
            keep(returnAST);
            ++scope.itemCount;
            return;
        } catch (antlr::RecognitionException& ex) {
            checkStop();
            scope.handleError(ex);
        }
    }
}

bool JavaParser::keepBrokenForHeader(NodePair& currentAST, const antlr::RecognitionException& ex,
                                     int headerMark, int partMark) {
    const NodeRef loop = currentAST.root;
    NodeRef part = loop ? loop->getFirstChild() : NodeRef();
    if (headerMark < 0 || !part || part->getType() != FOR_INIT)
        return false;
    reportError(ex);
    restoreLtCounter();
    // The parts the header did not reach stand empty, as the tree walk expects them.
    int parts = 1;
    while (part->getNextSibling()) {
        part = part->getNextSibling();
        ++parts;
    }
    if (parts < 2) {
        part->setNextSibling(astFactory->create(FOR_CONDITION, "FOR_CONDITION"));
        part = part->getNextSibling();
    }
    if (parts < 3) {
        part->setNextSibling(astFactory->create(FOR_ITERATOR, "FOR_ITERATOR"));
        part = part->getNextSibling();
    }
    // What the broken part had parsed becomes the body, in the loop's scope; the enclosing frame
    // forgets it so that it is not kept twice.
    const NodeRef partials = buildSplitErrors(static_cast<std::size_t>(partMark));
    truncateFrame(headerMark);
    NodeRef body;
    if (partials) {
        NodeRef last = partials;
        while (last->getNextSibling())
            last = last->getNextSibling();
        body = astFactory->create(SLIST, "{");
        body->setFirstChild(partials);
        setNodeRange(body, partials, last);
    } else {
        body = astFactory->create(EMPTY_STAT, ";");
    }
    part->setNextSibling(body);
    currentAST.child = body;
    // On to where a statement can begin, as a broken statement goes: the rest of the header.
    ++frameSuspendCount;
    skipToStatement();
    if (LA(1) == SEMI)
        consume();
    --frameSuspendCount;
    return true;
}

void JavaParser::keepBrokenValue(NodePair& currentAST, int mark) {
    if (mark < 0)
        return;
    // Copies: the frame keeps its entries, for the enclosing scope when the declaration that the
    // annotation modifies fails too (a local's guess, a parameter's).
    const NodeRef partials = buildSplitErrors(static_cast<std::size_t>(mark));
    if (partials)
        astFactory->addASTChild(currentAST, partials);
}

void JavaParser::parenthesisRange(NodeRef inner, TokenHandle open, TokenHandle close) {
    if (!inner)
        return;
    const int type = inner->getType();
    if (type != TYPECAST && type != ASSIGN && type != PLUS_ASSIGN)
        return;
    const TNode* node = TNode::from(inner);
    if (node != nullptr && node->getStartLine() == 0)
        setNodeRange(inner, open, close);
}

NodeRef JavaParser::missingErrorPair() {
    NodeRef outer = astFactory->create(MISSING_ERROR_EXPR, "MISSING_ERROR_EXPR");
    outer->setFirstChild(astFactory->create(MISSING_ERROR_EXPR, "MISSING_ERROR_EXPR"));
    return outer;
}

} // namespace talvor
