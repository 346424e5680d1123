#include "parsers/java/JavaParser.hpp"

// The Java parser's own members, written in C++ and called from its rules: the start of a parse, the
// loops of its recovery scopes that skip to where a member or a statement can begin (they run over
// "any token", which the grammar cannot say), and the lookahead tests of its validating predicates.

#include "parsers/java/JavaLexer.hpp"
#include "parsers/java/JavaParserASTFactory.h"
#include "parsers/java/TNode.h"
#include "symbols/ParseError.h"

#include <antlr/MismatchedTokenException.hpp>
#include <antlr/NoViableAltException.hpp>
#include <antlr/SemanticException.hpp>

#include <exception>
#include <string>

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
    lexer.setErrorList(&errors);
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
        // A statement broken before a line's end (its ";" not typed yet) ends there: the next line
        // is parsed as the statement it starts, the one the caret is in while it is typed.
        if (isStatementStart(t) && nextTokenStartsLaterLine()) {
            returnAST = skipped;
            return true;
        }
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

// Called after the '(' of an annotation. A broken argument ends the annotation at its ')' when the
// declaration it modifies follows that; else (the ')' not typed yet) at the declaration that follows
// the '(', which the argument's parse may have read into: "@A( String s" keeps "String s". Runs while
// guessing as well, so the guesses of locals and parameters see the declaration as the parse does.
bool JavaParser::annotationArgumentsOrRecover(NodeRef& arguments) {
    const unsigned int start = mark();
    const int openLt = ltCounter;
    const int frame = frameMark();
    const std::size_t errorsBefore = errorList != nullptr ? errorList->size() : 0;
    std::exception_ptr failure;
    antlr::RefToken failedAt;
    std::string failureText;
    int end = 0;
    try {
        if (LA(1) != RPAREN) {
            annotationArguments();
            arguments = returnAST;
        }
        match(RPAREN);
    } catch (antlr::RecognitionException& ex) {
        failure = std::current_exception();
        failedAt = LT(1);
        failureText = ex.getMessage();
    }
    end = static_cast<int>(inputPosition() - start) + 1;
    const bool clean =
        !failure && (errorList == nullptr || errorList->size() == errorsBefore || isGuessing());
    // Closed and followed by its declaration, or by what no parameter list's end leaves (a nested
    // annotation's ")" or ","): as parsed, with what the inner recoveries kept.
    const int next = LA(1);
    const bool paramsEnd = next == LCURLY || next == LITERAL_throws || next == SEMI;
    if (nestingStopped || (!failure && (!paramsEnd || declarationNameAt(1) != 0))) {
        rewind(inputPosition());
        if (failure)
            std::rethrow_exception(failure);
        return true;
    }
    rewind(start);
    int resume = 0;
    bool unclosed = false;
    if (clean) {
        // Whole, but no declaration after its ')': that ')' was another's, the annotation's is still to be
        // typed ("void m(@A( java.util.List<String> l) {" reads as "@A(java.util.List < String > l)").
        resume = annotationResumeBefore(end - 1);
        unclosed = resume != 0;
    } else {
        // Where the arguments break: a real parse's inner recoveries may have skipped on past the
        // annotation ("{ a, " to the end of the body), a guess stops there.
        int errorAt = end;
        if (!isGuessing()) {
            ++inputState->guessing;
            try {
                if (LA(1) != RPAREN)
                    annotationArguments();
                match(RPAREN);
            } catch (antlr::RecognitionException&) {
                errorAt = static_cast<int>(inputPosition() - start) + 1;
            }
            --inputState->guessing;
            rewind(start);
        }
        resume = annotationCloseAfter();
        if (resume == 0 || declarationNameAt(resume) == 0)
            resume = annotationResumeBefore(errorAt);
    }
    ltCounter = openLt;
    const int to = resume != 0 ? resume : end;
    const antlr::RefToken resumeToken = LT(static_cast<unsigned int>(to));
    for (int i = 1; i < to; ++i)
        consume();
    if (resume == 0) {
        // No declaration to resume at: as the arguments parsed.
        if (failure)
            std::rethrow_exception(failure);
        return true;
    }
    if (isGuessing())
        return true;
    // The errors of the declaration's tokens are the declaration's parse's to report.
    const auto ahead = [&resumeToken](const antlr::RefToken& token) {
        return token->getLine() > resumeToken->getLine() ||
               (token->getLine() == resumeToken->getLine() && token->getColumn() >= resumeToken->getColumn());
    };
    if (errorList != nullptr) {
        for (std::size_t i = errorList->size(); i-- > errorsBefore;) {
            if (ahead((*errorList)[i].token))
                errorList->erase(errorList->begin() + static_cast<std::ptrdiff_t>(i));
        }
        if (failure && !ahead(failedAt))
            errorList->emplace_back(failedAt, failureText);
    }
    // An annotation left open whose only break is its missing ')': that, at the declaration.
    if (unclosed || (errorList != nullptr && errorList->size() == errorsBefore))
        reportError(antlr::MismatchedTokenException(getTokenNames(), getNumTokens(), LT(1), RPAREN, false,
                                                    getFilename()));
    // What the arguments had parsed before the declaration stays below the annotation (a member list
    // answers in "@A(Integer."), as copies that keepBrokenValue makes; the declaration's names leave.
    arguments = NodeRef();
    if (frame >= 0) {
        const std::vector<NodeRef>& entries = currentFrame();
        int kept = frame;
        const auto before = [&resumeToken](const NodeRef& entry) {
            const TNode* node = TNode::from(entry);
            return node != nullptr && (node->getLine() < resumeToken->getLine() ||
                                       (node->getLine() == resumeToken->getLine() &&
                                        node->getColumn() < resumeToken->getColumn()));
        };
        while (kept < static_cast<int>(entries.size()) && before(entries[static_cast<std::size_t>(kept)]))
            ++kept;
        truncateFrame(kept);
        arguments = buildSplitErrors(static_cast<std::size_t>(frame));
    }
    return true;
}

// The look-ahead index just after the ')' that closes the annotation whose '(' was just consumed, or 0
// when a ';', an unmatched '}' or the end of input comes first.
int JavaParser::annotationCloseAfter() {
    int parentheses = 0;
    int braces = 0;
    for (int i = 1;; ++i) {
        checkStop();
        const int t = LA(i);
        if (t == LPAREN) {
            ++parentheses;
        } else if (t == RPAREN) {
            if (parentheses == 0)
                return i + 1;
            --parentheses;
        } else if (t == LCURLY) {
            ++braces;
        } else if (t == RCURLY) {
            if (braces == 0)
                return 0;
            --braces;
        } else if (t == SEMI || !isRealToken(t) || isExtraDelimiter(t)) {
            return 0;
        }
    }
}

// Where the declaration begins in an annotation left open, up to the broken token (or the one after it,
// when a decision that looked two tokens ahead reported the first): the first start that begins a line,
// as a declaration below its annotation does; else the latest start, moved back over a qualifier written
// against it ("@A( java.util.List<String> l" starts at "java", "@A(String. String s" at the second String).
int JavaParser::annotationResumeBefore(int errorAt) {
    const auto beginsLine = [this](int at) {
        return LT(static_cast<unsigned int>(at))->getLine() >
               LT(static_cast<unsigned int>(at - 1))->getLine();
    };
    for (int at = 1; at <= errorAt + 1; ++at) {
        checkStop();
        if (beginsLine(at) && declarationNameAt(at) != 0)
            return at;
    }
    int latest = errorAt;
    while (latest >= 1 && declarationNameAt(latest) == 0)
        --latest;
    if (latest < 1)
        latest = declarationNameAt(errorAt + 1) != 0 ? errorAt + 1 : 0;
    if (latest == 0)
        return 0;
    const int name = declarationNameAt(latest);
    int chosen = latest;
    for (int at = latest - 1; at >= 1; --at) {
        checkStop();
        const antlr::RefToken token = LT(static_cast<unsigned int>(at));
        const antlr::RefToken next = LT(static_cast<unsigned int>(at + 1));
        const bool touches =
            token->getLine() == next->getLine() &&
            token->getColumn() + static_cast<int>(token->getText().size()) == next->getColumn();
        if (!touches)
            break;
        if (declarationNameAt(at) == name)
            chosen = at;
    }
    return chosen;
}

// The look-ahead index of the name of a declaration that an annotation may modify, beginning at `at`
// (further modifiers and annotations, then a variable, a method, a constructor, a type or an enum
// constant), or 0 for none.
int JavaParser::declarationNameAt(int at) {
    for (;;) {
        if (isModifierKeyword(LA(at))) {
            ++at;
        } else if (LA(at) == AT && LA(at + 1) == IDENT) {
            at = afterDottedName(at + 1);
            if (LA(at) == LPAREN && (at = afterParentheses(at)) == 0)
                return 0;
        } else {
            break;
        }
    }
    const int t = LA(at);
    if ((t == LITERAL_class || t == LITERAL_interface || t == LITERAL_enum) && LA(at + 1) == IDENT)
        return at + 1;
    if (t == AT && LA(at + 1) == LITERAL_interface && LA(at + 2) == IDENT)
        return at + 2;
    if (t == LT_) {
        // A generic method's or constructor's type parameters, then its result and name or its name.
        const int after = afterTypeArguments(at);
        const int name = after == 0 ? 0 : declarationNameAt(after);
        return name != 0 && LA(name + 1) == LPAREN ? name : 0;
    }
    int end = at + 1;
    if (t == IDENT) {
        const int next = LA(at + 1);
        if (next == COMMA || next == SEMI || next == RCURLY || next == LCURLY)
            return at; // an enum constant
        if (next == LPAREN) {
            // A constructor, or an enum constant with arguments; not a call ("f();") of a statement that
            // a broken argument's skip may have reached.
            const int close = afterParentheses(at + 1);
            const int follow = close == 0 ? 0 : LA(close);
            const bool declared =
                follow == LCURLY || follow == LITERAL_throws || follow == COMMA || follow == RCURLY;
            return declared ? at : 0;
        }
        end = afterDottedName(at);
        if (LA(end) == LT_ && (end = afterTypeArguments(end)) == 0)
            return 0;
    } else if (!isBuiltInTypeKeyword(t)) {
        return 0;
    }
    while (LA(end) == LBRACK && LA(end + 1) == RBRACK)
        end += 2;
    if (LA(end) == TRIPLE_DOT)
        ++end;
    return LA(end) == IDENT ? end : 0;
}

// The index after the type arguments (or parameters) whose '<' is at `at`, or 0 when they do not close.
int JavaParser::afterTypeArguments(int at) {
    int depth = 0;
    for (;; ++at) {
        switch (LA(at)) {
        case LT_:
            ++depth;
            break;
        case GT:
            depth -= 1;
            break;
        case SR:
            depth -= 2;
            break;
        case BSR:
            depth -= 3;
            break;
        case IDENT:
        case DOT:
        case COMMA:
        case QUESTION:
        case LITERAL_extends:
        case LITERAL_super:
        case BAND:
        case LBRACK:
        case RBRACK:
            break;
        default:
            if (!isBuiltInTypeKeyword(LA(at)))
                return 0;
            break;
        }
        if (depth <= 0)
            return depth == 0 ? at + 1 : 0;
    }
}

// The index after the ')' matching the '(' at `at`, or 0 when a ';' or the end of input comes first.
int JavaParser::afterParentheses(int at) {
    int depth = 0;
    for (;; ++at) {
        checkStop();
        const int t = LA(at);
        if (t == LPAREN) {
            ++depth;
        } else if (t == RPAREN) {
            if (--depth == 0)
                return at + 1;
        } else if (t == SEMI || !isRealToken(t) || isExtraDelimiter(t)) {
            return 0;
        }
    }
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
