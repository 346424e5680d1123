// The Java parser: tokens of JavaLexer in, the syntax tree of one source file and its syntax errors
// out. Errors are absorbed by the recovery scopes of JavaParserFrame, so that a file being typed
// still yields most of its tree; the tree shapes are the contract with the tree parser.
//
// Loops that must run over "any token" (class bodies, statement lists, case labels, array
// initialisers) are written in C++ below and called from validating predicates, which also run
// while guessing; every other decision is the tool's own two-token lookahead.

header "pre_include_hpp" {
#include "parsers/java/JavaParserFrame.h"
#include "parsers/java/ParserNodeAlias.h"
#include "parsers/java/RecoveryScope.h"

#include <optional>
#include <string>
#include <vector>

namespace talvor {

class JavaLexer;
class ParseError;

} // namespace talvor
}

header "post_include_cpp" {
#include "parsers/java/JavaLexer.hpp"
#include "parsers/java/JavaParserASTFactory.h"
#include "parsers/java/TNode.h"

#include <antlr/NoViableAltException.hpp>
#include <antlr/SemanticException.hpp>

namespace talvor {

namespace {

bool isModifierKeyword(int t)
{
	return t == JavaParser::LITERAL_final || t == JavaParser::LITERAL_abstract
		|| t == JavaParser::LITERAL_strictfp || t == JavaParser::LITERAL_static
		|| (t >= JavaParser::LITERAL_private && t <= JavaParser::LITERAL_volatile);
}

bool isBuiltInTypeKeyword(int t)
{
	return t >= JavaParser::LITERAL_void && t <= JavaParser::LITERAL_double;
}

bool isLiteralToken(int t)
{
	return t >= JavaParser::NUM_INT && t <= JavaParser::NUM_DOUBLE;
}

bool isStatementKeyword(int t)
{
	switch (t) {
	case JavaParser::LITERAL_if: case JavaParser::LITERAL_while: case JavaParser::LITERAL_do:
	case JavaParser::LITERAL_break: case JavaParser::LITERAL_continue: case JavaParser::LITERAL_return:
	case JavaParser::LITERAL_switch: case JavaParser::LITERAL_throw: case JavaParser::LITERAL_assert:
	case JavaParser::LITERAL_for: case JavaParser::LITERAL_try:
		return true;
	default:
		return false;
	}
}

bool isExpressionStart(int t)
{
	switch (t) {
	case JavaParser::IDENT: case JavaParser::LITERAL_super: case JavaParser::LT_:
	case JavaParser::LPAREN: case JavaParser::LITERAL_this: case JavaParser::PLUS:
	case JavaParser::MINUS: case JavaParser::INC: case JavaParser::DEC: case JavaParser::BNOT:
	case JavaParser::LNOT: case JavaParser::LITERAL_new: case JavaParser::LITERAL_true:
	case JavaParser::LITERAL_false: case JavaParser::LITERAL_null:
		return true;
	default:
		return isBuiltInTypeKeyword(t) || isLiteralToken(t);
	}
}

// The tokens at which a class member can begin.
bool isClassMemberStart(int t)
{
	switch (t) {
	case JavaParser::IDENT: case JavaParser::AT: case JavaParser::LT_: case JavaParser::LCURLY:
	case JavaParser::LITERAL_class: case JavaParser::LITERAL_interface: case JavaParser::LITERAL_enum:
		return true;
	default:
		return isModifierKeyword(t) || isBuiltInTypeKeyword(t);
	}
}

// The tokens at which a statement of a block can begin.
bool isStatementStart(int t)
{
	return isExpressionStart(t) || isModifierKeyword(t) || t == JavaParser::AT
		|| isStatementKeyword(t) || t == JavaParser::SEMI || t == JavaParser::LCURLY
		|| t == JavaParser::LITERAL_class;
}

// Where a statement list may pick up again after a broken statement.
bool isStatementResumePoint(int t)
{
	return isModifierKeyword(t) || t == JavaParser::AT || isStatementKeyword(t)
		|| t == JavaParser::SEMI || t == JavaParser::LCURLY || t == JavaParser::LITERAL_class;
}

// Where the top level may pick up again after a broken type definition.
bool isTypeDefinitionStart(int la1, int la2)
{
	if (isModifierKeyword(la1) || la1 == JavaParser::AT)
		return true;
	return (la1 == JavaParser::LITERAL_class || la1 == JavaParser::LITERAL_interface
			|| la1 == JavaParser::LITERAL_enum)
		&& (la2 == JavaParser::IDENT || la2 == JavaParser::LITERAL_interface);
}

bool isRealToken(int t)
{
	return t >= JavaParser::BLOCK && t <= JavaParser::FLOAT_SUFFIX;
}

} // namespace

void JavaParser::init(JavaLexer& lexer, std::vector<ParseError>& errors, const std::string& fileName, int tabWidth)
{
	ltCounter = 0;
	setFilename(fileName);
	errorList = &errors;
	lexer.setFilename(fileName);
	lexer.setTabsize(tabWidth);
}

bool JavaParser::skipToTypeDefinition()
{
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

void JavaParser::skipDottedNameTail()
{
	while (LA(1) == IDENT || LA(1) == DOT || LA(1) == STAR) {
		checkStop();
		consume();
	}
	if (LA(1) == SEMI)
		consume();
}

bool JavaParser::skipToClassField()
{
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

bool JavaParser::skipToStatement()
{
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

void JavaParser::recoverCaseLabel(bool& shouldConsume)
{
	++frameSuspendCount;
	try {
		caseRecovery(shouldConsume);
	} catch (...) {
		--frameSuspendCount;
		throw;
	}
	--frameSuspendCount;
}

void JavaParser::caseRecovery(bool& shouldConsume)
{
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

bool JavaParser::chooseImportKind(NodeRef importNode)
{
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
bool JavaParser::castOperandStart(bool afterReferenceType)
{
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
int JavaParser::afterDottedName(int at)
{
	while (LA(at + 1) == DOT && LA(at + 2) == IDENT)
		at += 2;
	return at + 1;
}

bool JavaParser::typeMayContinueAt(int at, int closing)
{
	const int t = LA(at);
	return t == closing || t == LT_ || (t == LBRACK && LA(at + 1) == RBRACK);
}

bool JavaParser::declarationMayFollow()
{
	return LA(1) != IDENT || typeMayContinueAt(afterDottedName(1), IDENT);
}

// A parenthesised dotted name is a cast only when an operand can follow it (castOperandStart):
// "(a) + b", "(a).b" and "(a);" fail the guess at the token after ')', so they go without one.
bool JavaParser::castMayFollow()
{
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
bool JavaParser::forInitMayFollow()
{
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

bool JavaParser::brokenNameTail(NodePair& currentAST, bool recover)
{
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

void JavaParser::retryBodyStatement(NodePair& currentAST, RecoveryScope& scope)
{
	for (;;) {
		if (scope.stopped || LA(1) == RCURLY || LA(1) == EOF_) {
			reportError(antlr::NoViableAltException(LT(1), getFilename()));
			NodeRef empty = astFactory->create(EMPTY_STAT, ";");
			currentAST.root = empty;
			currentAST.child = empty;
			return;
		}
		scope.clearFrame();
		try {
			blockStatement();
			currentAST.root = returnAST;
			currentAST.child = returnAST;
			currentAST.advanceChildToEnd();
			++scope.itemCount;
			return;
		} catch (antlr::RecognitionException& ex) {
			checkStop();
			scope.handleError(ex);
		}
	}
}

void JavaParser::parenthesisRange(NodeRef inner, TokenHandle open, TokenHandle close)
{
	if (!inner)
		return;
	const int type = inner->getType();
	if (type != TYPECAST && type != ASSIGN && type != PLUS_ASSIGN)
		return;
	const TNode* node = TNode::from(inner);
	if (node != nullptr && node->getStartLine() == 0)
		setNodeRange(inner, open, close);
}

NodeRef JavaParser::missingErrorPair()
{
	NodeRef outer = astFactory->create(MISSING_ERROR_EXPR, "MISSING_ERROR_EXPR");
	outer->setFirstChild(astFactory->create(MISSING_ERROR_EXPR, "MISSING_ERROR_EXPR"));
	return outer;
}

} // namespace talvor
}

options {
	language = "Cpp";
	namespace = "talvor";
	genHashLines = false;
}

class JavaParser extends Parser("JavaParserFrame");

options {
	k = 2;
	importVocab = JavaVocab;
	buildAST = true;
	defaultErrorHandler = false;
	codeGenMakeSwitchThreshold = 2;
	codeGenBitsetTestThreshold = 3;
}

{
public:
	// Prepares one parse: the shared node factory, the error list, the file name and the tab width.
	void init(JavaLexer& lexer, std::vector<ParseError>& errors, const std::string& fileName, int tabWidth);

	NodeRef returnedTree() const override { return returnAST; }

	// Resume tests of the recovery scopes: skip to where a member or a statement can begin.
	bool skipToClassField();
	bool skipToStatement();

private:
	bool skipToTypeDefinition();
	void skipDottedNameTail();
	void caseRecovery(bool& shouldConsume);
	bool chooseImportKind(NodeRef importNode);
	bool castOperandStart(bool afterReferenceType);
	int afterDottedName(int at);
	bool typeMayContinueAt(int at, int closing);
	bool declarationMayFollow();
	bool castMayFollow();
	bool forInitMayFollow();
	void recoverCaseLabel(bool& shouldConsume);
	bool brokenNameTail(NodePair& currentAST, bool recover);
	void retryBodyStatement(NodePair& currentAST, RecoveryScope& scope);
	void parenthesisRange(NodeRef inner, TokenHandle open, TokenHandle close);
	NodeRef missingErrorPair();
}

// ---------------------------------------------------------------------------------------------
// Compilation unit, package, imports, type definitions

compilationUnit
{
	if (inputState->guessing == 0) {
		checkStop();
		ltCounter = 0;
	}
}
	:	(	(annotations "package")=> packageDefinition
		|	/* no package */
		)
		( options { greedy = true; } : importDefinition )*
		( options { greedy = true; } : { checkStop(); } typeDefinition )*
		EOF!
	;
	// An error that no scope absorbed still leaves the tree built so far and its report.
	exception catch [antlr::RecognitionException& ex] {
		reportError(ex);
		compilationUnit_AST = currentAST.root;
	}

packageDefinition
{ RecoveryScope scope(currentAST, "package-definition", *this); }
	:	annotations p:"package"^ { #p->setType(PACKAGE_DEF); } packageName
	;

protected packageName!
	:	n:identifier SEMI! { ## = #n; }
	;
	exception catch [antlr::RecognitionException& ex] {
		reportError(ex);
		restoreLtCounter();
		++frameSuspendCount;
		skipDottedNameTail();
		--frameSuspendCount;
		addSplitErrors(currentAST);
		packageName_AST = currentAST.root;
	}

importDefinition
{ RecoveryScope scope(currentAST, "import-definition", *this); }
	:	i:"import"^ { #i->setType(IMPORT); }
		{ chooseImportKind(#i) }?
		importName
	;

protected importName!
	:	(	options { generateAmbigWarnings = false; } :
			n:identifierStar SEMI! { ## = #n; }
		|	{ requireAlt(false) }? BLOCK..FLOAT_SUFFIX
		)
	;
	exception catch [antlr::RecognitionException& ex] {
		reportError(ex);
		restoreLtCounter();
		++frameSuspendCount;
		skipDottedNameTail();
		--frameSuspendCount;
		addSplitErrors(currentAST);
		astFactory->addASTChild(currentAST, missingErrorPair());
		importName_AST = currentAST.root;
	}

typeDefinition
{
	RecoveryScope scope(currentAST, "type-definition(s)", *this);
	const TokenHandle start = LT(1);
}
	:	(	options { generateAmbigWarnings = false; } :
			m:modifiers! typeDefinitionInternal[#m]
		|	SEMI!
		|	{ requireAlt(false) }? BLOCK..FLOAT_SUFFIX
		)
	;
	exception catch [antlr::RecognitionException& ex] {
		checkStop();
		reportError(ex);
		restoreLtCounter();
		++frameSuspendCount;
		skipToTypeDefinition();
		// A modifier or '@' that starts no definition would be resumed at for ever: step over it.
		if (LT(1) == start && LA(1) != EOF_)
			consume();
		--frameSuspendCount;
		addSplitErrors(currentAST);
		typeDefinition_AST = currentAST.root;
	}

identifier
	:	i:IDENT { addToFrame(#i); }
		( options { greedy = true; } : DOT^ IDENT { replaceInFrame(currentAST.root); } )*
	;

identifierStar
	:	i:IDENT { addToFrame(#i); }
		( options { greedy = true; } : DOT^ IDENT { replaceInFrame(currentAST.root); } )*
		(	DOT^ STAR { replaceInFrame(currentAST.root); }
		|	/* the ';' follows */
		)
	;

modifier
	:	"private" | "public" | "protected" | "static" | "transient" | "final" | "abstract"
	|	"native" | "threadsafe" | "synchronized" | "volatile" | "strictfp"
	;

modifiers
	:	( options { greedy = true; } : modifier | annotation )*
		{ ## = #([MODIFIERS, "MODIFIERS"], ##); }
	;

typeDefinitionInternal[NodeRef mods]
	:	classDefinition[mods]
	|	interfaceDefinition[mods]
	|	enumDefinition[mods]
	|	annotationDefinition[mods]
	;

classDefinition![NodeRef mods]
	:	"class" id:IDENT
		( tp:typeParameters )?
		sc:superClassClause
		ic:implementsClause
		cb:classBlock
		{ ## = #(#[CLASS_DEF, "CLASS_DEF"], mods, #id, #tp, #sc, #ic, #cb); }
	;

interfaceDefinition![NodeRef mods]
	:	"interface" id:IDENT
		( tp:typeParameters )?
		ie:interfaceExtends
		cb:classBlock
		{ ## = #(#[INTERFACE_DEF, "INTERFACE_DEF"], mods, #id, #tp, #ie, #cb); }
	;

enumDefinition![NodeRef mods]
	:	"enum" id:IDENT
		ic:implementsClause
		eb:enumBlock
		{ ## = #(#[ENUM_DEF, "ENUM_DEF"], mods, #id, #ic, #eb); }
	;

annotationDefinition![NodeRef mods]
	:	AT "interface" id:IDENT
		ab:annotationBlock
		{ ## = #(#[ANNOTATION_DEF, "ANNOTATION_DEF"], mods, #id, #ab); }
	;

// Only inside syntactic predicates: a local declaration follows.
declarationStart
	:	modifiers typeSpec[false] IDENT
	;

declaration!
	:	m:modifiers t:typeSpec[false] v:variableDefinitions[#m, #t]
		{ ## = #v; }
	;

// Every declarator gets its own modifiers and type, so that changing one never changes another:
// the first takes the nodes themselves (most declarations have one declarator, and copies left
// behind would stay in the tree's arena), the others copies of them. A declarator links them
// into its tree without changing them.
variableDefinitions[NodeRef mods, NodeRef t]
	:	variableDeclarator[mods, t]
		( COMMA! variableDeclarator[copyTree(mods), copyList(t)] )*
	;

// ---------------------------------------------------------------------------------------------
// Annotations

annotations
	:	( options { greedy = true; } : annotation )*
		{ ## = #([ANNOTATIONS, "ANNOTATIONS"], ##); }
	;

annotation!
{ NestingLevel nesting(*this); }
	:	AT! n:identifier
		(	LPAREN! ( a:annotationArguments )? RPAREN!
		|	/* no arguments */
		)
		{ ## = #(#[ANNOTATION, "ANNOTATION"], #n, #a); }
	;

annotationArguments
	:	(IDENT ASSIGN)=> annotationMemberValuePairs
	|	annotationMemberValueInitializer
	;

annotationMemberValuePairs
	:	annotationMemberValuePair ( COMMA! annotationMemberValuePair )*
	;

annotationMemberValuePair!
	:	i:IDENT ASSIGN! v:annotationMemberValueInitializer
		{ ## = #(#[ANNOTATION_MEMBER_VALUE_PAIR, "ANNOTATION_MEMBER_VALUE_PAIR"], #i, #v); }
	;

annotationMemberValueInitializer
	:	conditionalExpression
	|	annotation
	|	annotationMemberArrayInitializer
	;

annotationMemberArrayInitializer
{ NestingLevel nesting(*this); }
	:	lc:LCURLY^ { #lc->setType(ANNOTATION_ARRAY_INIT); }
		(	annotationMemberArrayValueInitializer
			( options { greedy = true; } : COMMA! annotationMemberArrayValueInitializer )*
			( COMMA! )?
		)?
		closingBrace
	;

annotationMemberArrayValueInitializer
	:	(	options { generateAmbigWarnings = false; } :
			conditionalExpression
		|	annotation
		|	{ requireAlt(false) }? ( BLOCK..LCURLY | LITERAL_class..FLOAT_SUFFIX )
		)
	;
	exception catch [antlr::RecognitionException& ex] {
		reportError(ex);
		++frameSuspendCount;
		skipBalanced();
		--frameSuspendCount;
		annotationMemberArrayValueInitializer_AST = currentAST.root;
	}

// The '}' of a body; at end of input the missing brace is reported and the body still ends here.
// The token (or the one in its place) is answered: its position ends the body's range.
closingBrace! returns [TokenHandle brace]
	:	{ brace = LT(1); } RCURLY!
	|	{ brace = LT(1); reportError(antlr::MismatchedTokenException(getTokenNames(), getNumTokens(), LT(1), RCURLY, false, getFilename())); }
		EOF!
	;
	// Another token where the brace is due: reported, and left for the enclosing rule.
	exception catch [antlr::RecognitionException& ex] {
		reportError(ex);
		reportError(std::string("Fatal error:  Unbalanced { } pair!"));
		brace = LT(1);
	}

// ---------------------------------------------------------------------------------------------
// Types and type arguments

builtInType
	:	"void" | "boolean" | "byte" | "char" | "short" | "int" | "float" | "long" | "double"
	;

type
	:	classOrInterfaceType[false, false, false]
	|	builtInType
	;

classOrInterfaceType[bool wrap, bool recover, bool keepInFrame]
{
	std::optional<RecoveryScope> scope;
	if (recover)
		scope.emplace(currentAST, "classOrInterfaceType", *this);
}
	:	i:IDENT ( options { greedy = true; } : typeArguments )?
		{ addToFrame(#i); }
		(	options { greedy = true; } :
			DOT^ IDENT ( options { greedy = true; } : typeArguments )?
			{ replaceInFrame(currentAST.root); }
		)*
		{ brokenNameTail(currentAST, recover) }?
		{
			if (keepInFrame && frameSuspendCount == 0)
				appendNextToFrame = true;
			if (wrap)
				## = #([TYPE, "TYPE"], ##);
		}
	;

arraySpecOpt[NodeRef typ]
	:	{ ## = typ; }
		(	options { greedy = true; } :
			lb:LBRACK^ { #lb->setType(ARRAY_DECLARATOR); } RBRACK!
		)*
	;

classTypeSpec![bool wrap, bool recover]
	:	c:classOrInterfaceType[false, recover, true]
		a:arraySpecOpt[#c]
		{
			if (wrap)
				## = #(#[TYPE, "TYPE"], #a);
			else
				## = #a;
		}
	;

builtInTypeSpec![bool wrap]
	:	b:builtInType
		a:arraySpecOpt[#b]
		{
			if (wrap)
				## = #(#[TYPE, "TYPE"], #a);
			else
				## = #a;
		}
	;

typeSpec[bool wrap]
	:	classTypeSpec[wrap, false]
	|	builtInTypeSpec[wrap]
	;

typeArguments
{ NestingLevel nesting(*this); int currentLtLevel = 0; }
	:	{ currentLtLevel = ltCounter; }
		LT_! { ++ltCounter; }
		typeArgument
		( options { greedy = true; } : COMMA! typeArgument )*
		( options { greedy = true; } : typeArgumentsOrParametersEnd )?
		{(currentLtLevel != 0) || ltCounter == currentLtLevel}?
		{ ## = #([TYPE_ARGUMENTS, "TYPE_ARGUMENTS"], ##); }
	;

typeArgumentsOrParametersEnd
	:	GT { ltCounter -= 1; }
	|	SR { ltCounter -= 2; }
	|	BSR { ltCounter -= 3; }
	;

typeArgument
	:	(	typeSpec[true]
		|	wildcardType
		)
		{ ## = #([TYPE_ARGUMENT, "TYPE_ARGUMENT"], ##); }
	;

wildcardType
	:	q:QUESTION^ { #q->setType(WILDCARD_TYPE); }
		(	options { greedy = true; } :
			(("extends" | "super") IDENT)=> typeArgumentBounds
		)?
	;

typeArgumentBounds
{ bool upper = false; }
	:	( "extends"! { upper = true; } | "super"! )
		classOrInterfaceType[false, true, true]
		{
			if (upper)
				## = #([TYPE_UPPER_BOUNDS, "TYPE_UPPER_BOUNDS"], ##);
			else
				## = #([TYPE_LOWER_BOUNDS, "TYPE_LOWER_BOUNDS"], ##);
		}
	;

// ---------------------------------------------------------------------------------------------
// Type headers, bodies and members

superClassClause
	:	( "extends"! classOrInterfaceType[false, true, true] )?
		{ ## = #([EXTENDS_CLAUSE, "EXTENDS_CLAUSE"], ##); }
	;

implementsClause
	:	(	"implements"! classOrInterfaceType[false, true, true]
			( COMMA! classOrInterfaceType[false, true, true] )*
		)?
		{ ## = #([IMPLEMENTS_CLAUSE, "IMPLEMENTS_CLAUSE"], ##); }
	;

interfaceExtends
	:	(	"extends"! classOrInterfaceType[false, true, true]
			( COMMA! classOrInterfaceType[false, true, true] )*
		)?
		{ ## = #([EXTENDS_CLAUSE, "EXTENDS_CLAUSE"], ##); }
	;

typeParameters
{ int currentLtLevel = 0; }
	:	{ currentLtLevel = ltCounter; }
		LT_! { ++ltCounter; }
		typeParameter ( COMMA! typeParameter )*
		( typeArgumentsOrParametersEnd )?
		{(currentLtLevel != 0) || ltCounter == currentLtLevel}?
		{ ## = #([TYPE_PARAMETERS, "TYPE_PARAMETERS"], ##); }
	;

typeParameter
	:	IDENT
		( options { greedy = true; } : typeParameterBounds )?
		{ ## = #([TYPE_PARAMETER, "TYPE_PARAMETER"], ##); }
	;

typeParameterBounds
	:	"extends"! classOrInterfaceType[false, true, true]
		( BAND! classOrInterfaceType[false, true, true] )*
		{ ## = #([TYPE_UPPER_BOUNDS, "TYPE_UPPER_BOUNDS"], ##); }
	;

classBlock
{ TokenHandle rc; NestingLevel nesting(*this); RecoveryScope scope(currentAST, "classFields", *this, [this] { return skipToClassField(); }, false); }
	:	lc:LCURLY!
		( options { greedy = true; } : { !scope.stopped }? classBlockItem[scope] )*
		rc=closingBrace
		{
			## = #([OBJBLOCK, "OBJBLOCK"], ##);
			setNodeRange(##, lc, rc);
		}
	;

// One member; a failed one is reported and skipped by the scope of the body.
protected classBlockItem[RecoveryScope& scope]
	:	{ scope.clearFrame(); }
		(	options { generateAmbigWarnings = false; } :
			classField
		|	SEMI!
		|	{ requireAlt(false) }? ( BLOCK..LCURLY | LITERAL_class..FLOAT_SUFFIX )
		)
		{ ++scope.itemCount; }
	;
	exception catch [antlr::RecognitionException& ex] {
		checkStop();
		scope.handleError(ex);
		classBlockItem_AST = NodeRef();
	}

classField!
	:	"static" s:compoundStatement
		{ ## = #(#[STATIC_INIT, "STATIC_INIT"], #s); }
	|	m:modifiers
		(	td:typeDefinitionInternal[#m]
			{ ## = #td; }
		|	( tp:typeParameters )?
			(	h:ctorHead cb:constructorBody
				{ ## = #(#[CTOR_DEF, "CTOR_DEF"], #m, #tp, #h, #cb); }
			|	t:typeSpec[false]
				(	id:IDENT LPAREN! p:parameterDeclarationList RPAREN!
					rt:declaratorBrackets[#t]
					( tc:throwsClause )?
					( SEMI! | body:compoundStatement )
					{ ## = #(#[METHOD_DEF, "METHOD_DEF"], #m, #tp, #(#[TYPE, "TYPE"], #rt), #id, #p, #tc, #body); }
				|	v:variableDefinitions[#m, #t] SEMI!
					{ ## = #v; }
				)
			)
		)
	|	i:compoundStatement
		{ ## = #(#[INSTANCE_INIT, "INSTANCE_INIT"], #i); }
	;

enumBlock
{ TokenHandle rc; NestingLevel nesting(*this); }
	:	lc:LCURLY!
		(	enumConstant
			( options { greedy = true; } : COMMA! enumConstant )*
			( COMMA! )?
		)?
		(	SEMI!
			( classField | SEMI! )*
		)?
		rc=closingBrace
		{
			## = #([OBJBLOCK, "OBJBLOCK"], ##);
			setNodeRange(##, lc, rc);
		}
	;

enumConstant!
	:	an:annotations i:IDENT
		( LPAREN! a:argList RPAREN! )?
		( b:enumConstantBlock )?
		{ ## = #(#[ENUM_CONSTANT_DEF, "ENUM_CONSTANT_DEF"], #an, #i, #a, #b); }
	;

enumConstantBlock
{ TokenHandle rc; NestingLevel nesting(*this); }
	:	lc:LCURLY! { checkStop(); }
		( enumConstantField | SEMI! )*
		rc=closingBrace
		{
			## = #([OBJBLOCK, "OBJBLOCK"], ##);
			setNodeRange(##, lc, rc);
		}
	;

enumConstantField!
	:	m:modifiers
		(	td:typeDefinitionInternal[#m]
			{ ## = #td; }
		|	( tp:typeParameters )?
			t:typeSpec[false]
			(	id:IDENT LPAREN! p:parameterDeclarationList RPAREN!
				rt:declaratorBrackets[#t]
				( tc:throwsClause )?
				( SEMI! | body:compoundStatement )
				{ ## = #(#[METHOD_DEF, "METHOD_DEF"], #m, #tp, #(#[TYPE, "TYPE"], #rt), #id, #p, #tc, #body); }
			|	v:variableDefinitions[#m, #t] SEMI!
				{ ## = #v; }
			)
		)
	|	i:compoundStatement
		{ ## = #(#[INSTANCE_INIT, "INSTANCE_INIT"], #i); }
	;

annotationBlock
{ TokenHandle rc; NestingLevel nesting(*this); }
	:	lc:LCURLY!
		( annotationField | SEMI! )*
		rc=closingBrace
		{
			## = #([OBJBLOCK, "OBJBLOCK"], ##);
			setNodeRange(##, lc, rc);
		}
	;

annotationField!
	:	m:modifiers
		(	td:typeDefinitionInternal[#m]
			{ ## = #td; }
		|	t:typeSpec[false]
			(	id:IDENT LPAREN! RPAREN! rt:declaratorBrackets[#t]
				( "default"! dv:annotationMemberValueInitializer )?
				SEMI!
				{ ## = #(#[ANNOTATION_FIELD_DEF, "ANNOTATION_FIELD_DEF"], #m, #(#[TYPE, "TYPE"], #rt), #id, #dv); }
			|	v:variableDefinitions[#m, #t] SEMI!
				{ ## = #v; }
			)
		)
	;

// ---------------------------------------------------------------------------------------------
// Parameters, declarators, initialisers

ctorHead
	:	IDENT LPAREN! parameterDeclarationList RPAREN!
		( throwsClause )?
	;

throwsClause
	:	"throws"^ identifier ( COMMA! identifier )*
	;

parameterDeclarationList
	:	(	(parameterDeclarationStart)=> parameterDeclaration
			(	options { greedy = true; } :
				(COMMA parameterDeclarationStart)=> COMMA! parameterDeclaration
			)*
			( COMMA! variableLengthParameterDeclaration )?
		|	variableLengthParameterDeclaration
		|	/* no parameters */
		)
		{ ## = #([PARAMETERS, "PARAMETERS"], ##); }
	;

// Only inside syntactic predicates.
parameterDeclarationStart
	:	parameterModifier typeSpec[false] ( IDENT | DOT )
	;

parameterDeclaration!
	:	m:parameterModifier t:typeSpec[false] id:IDENT d:declaratorBrackets[#t]
		{ ## = #(#[PARAMETER_DEF, "PARAMETER_DEF"], #m, #(#[TYPE, "TYPE"], #d), #id); }
	;

variableLengthParameterDeclaration!
	:	m:parameterModifier t:typeSpec[false] TRIPLE_DOT! id:IDENT d:declaratorBrackets[#t]
		{ ## = #(#[VARIABLE_PARAMETER_DEF, "VARIABLE_PARAMETER_DEF"], #m, #(#[TYPE, "TYPE"], #d), #id); }
	;

parameterModifier
	:	( options { greedy = true; } : annotation )*
		( "final" )?
		( annotation )*
		{ ## = #([MODIFIERS, "MODIFIERS"], ##); }
	;

declaratorBrackets[NodeRef typ]
	:	{ ## = typ; }
		(	options { greedy = true; } :
			lb:LBRACK^ { #lb->setType(ARRAY_DECLARATOR); } RBRACK!
		)*
	;

variableDeclarator![NodeRef mods, NodeRef t]
	:	id:IDENT d:declaratorBrackets[t] v:varInitializer
		{ ## = #(#[VARIABLE_DEF, "VARIABLE_DEF"], mods, #(#[TYPE, "TYPE"], #d), #id, #v); }
	;

varInitializer
	:	( ASSIGN^ initializer )?
	;

initializer
	:	expression
	|	arrayInitializer
	;

arrayInitializer
{ NestingLevel nesting(*this); }
	:	lc:LCURLY^ { checkStop(); #lc->setType(ARRAY_INIT); }
		(	arrayInitializerElement
			( options { greedy = true; } : COMMA! arrayInitializerElement )*
			( COMMA! )?
		)?
		closingBrace
	;

// An element not followed by a delimiter is reported and skipped to the next one; a nested
// initialiser written without its ',' is reported and kept.
arrayInitializerElement
{
	int skipped = 0;
	const bool enteredGuessing = inputState->guessing > 0;
}
	:	arrayElementValue[skipped]
		(	options { greedy = true; } :
			{ !enteredGuessing }? arrayElementWithoutComma[skipped]
		)*
		{handle->isValidDelimiter(handle->getDelimiterType(this, LA(1)))}?
	;

protected arrayElementValue[int& skipped]
	:	(	options { generateAmbigWarnings = false; } :
			expression
		|	arrayInitializer
		|	{ requireAlt(false) }? ( BLOCK..LCURLY | LITERAL_class..FLOAT_SUFFIX )
		)
		{handle->isValidDelimiter(handle->getDelimiterType(this, LA(1)))}?
	;
	exception catch [antlr::RecognitionException& ex] {
		reportError(ex);
		++frameSuspendCount;
		skipToDelimiter();
		skipped = 1;
		--frameSuspendCount;
		arrayElementValue_AST = currentAST.root;
	}

protected arrayElementWithoutComma[int& skipped]
	:	{
			if (skipped == 0) {
				try {
					match(COMMA);
				} catch (antlr::RecognitionException& missing) {
					reportError(missing);
				}
			}
		}
		arrayInitializer
		{handle->isValidDelimiter(handle->getDelimiterType(this, LA(1)))}?
		{ skipped = 0; }
	;
	exception catch [antlr::RecognitionException& ex] {
		checkStop();
		reportError(ex);
		++frameSuspendCount;
		skipToDelimiter();
		skipped = 1;
		--frameSuspendCount;
		arrayElementWithoutComma_AST = currentAST.root;
	}

expression
	:	assignmentExpression
		{ ## = #([EXPR, "EXPR"], ##); }
	;

argList
	:	(	expressionList
		|	/* no arguments */ { ## = #[ELIST, "ELIST"]; }
		)
	;

// ---------------------------------------------------------------------------------------------
// Blocks and statement lists

compoundStatement
{ TokenHandle rc; }
	:	lc:LCURLY^ { checkStop(); #lc->setType(SLIST); }
		statementList[false]
		rc=closingBrace
		{ setNodeRange(#lc, #lc, rc); }
	;

constructorBody
{ TokenHandle rc; }
	:	lc:LCURLY^ { checkStop(); #lc->setType(SLIST); }
		( options { greedy = true; } : explicitConstructorInvocation )?
		statementList[false]
		rc=closingBrace
		{ setNodeRange(#lc, #lc, rc); }
	;

explicitConstructorInvocation
{ int frameStart = frameMark(); }
	:	( typeArguments )?
		(	"super"! s:LPAREN^ { #s->setType(SUPER_CTOR_CALL); recordPartial(frameStart, #s); }
		|	"this"! t:LPAREN^ { #t->setType(CTOR_CALL); recordPartial(frameStart, #t); }
		)
		argList RPAREN! SEMI!
		{ ## = #([EXPR, "EXPR"], ##); }
	;
	exception catch [antlr::RecognitionException& ex] {
		checkStop();
		reportError(ex);
		explicitConstructorInvocation_AST = astFactory->make((new NodeArray(2))
			->add(astFactory->create(EXPR, "EXPR"))->add(currentAST.root));
	}

statementList[bool stopAtCase]
{ RecoveryScope scope(currentAST, "statementList", *this, [this] { return skipToStatement(); }, false); }
	:	(	options { greedy = true; } :
			{ !scope.stopped && !(stopAtCase && (LA(1) == LITERAL_case || LA(1) == LITERAL_default)) }?
			statementListItem[scope]
		)*
	;

// One statement; a failed one is reported and skipped by the scope of the list.
protected statementListItem[RecoveryScope& scope]
	:	{ scope.clearFrame(); }
		(	options { generateAmbigWarnings = false; } :
			blockStatement
		|	{ requireAlt(false) }? ( BLOCK..LCURLY | LITERAL_class..FLOAT_SUFFIX )
		)
		{ ++scope.itemCount; }
	;
	exception catch [antlr::RecognitionException& ex] {
		checkStop();
		scope.handleError(ex);
		statementListItem_AST = NodeRef();
	}

blockStatement
{ NestingLevel nesting(*this); }
	:	{ declarationMayFollow() }? (declarationStart)=> declaration SEMI!
	|	compoundStatement
	|	statement
	|	expression SEMI!
	|	IDENT c:COLON^ { #c->setType(LABELED_STAT); } bodyStatement
	;

statementOrBlock
	:	statement
	|	compoundStatement
	;

// ---------------------------------------------------------------------------------------------
// Statements

bodyStatement
{ RecoveryScope scope(currentAST, "statement", *this, [this] { return skipToStatement(); }, true); }
	:	{ scope.clearFrame(); }
		blockStatement
	;
	// The statement is tried again after each skip; when none can follow, the body is empty.
	exception catch [antlr::RecognitionException& ex] {
		checkStop();
		scope.handleError(ex);
		retryBodyStatement(currentAST, scope);
		bodyStatement_AST = currentAST.root;
	}

statement
{ TokenHandle rc; }
	:	"if"^ LPAREN! expression RPAREN! bodyStatement
		( options { greedy = true; } : "else"! bodyStatement )?
	|	forStatement
	|	"while"^ LPAREN! expression RPAREN! bodyStatement
	|	doWhileStatement
	|	"break"^ ( IDENT )? SEMI!
	|	"continue"^ ( IDENT )? SEMI!
	|	"return"^ ( expression )? SEMI!
	|	sw:"switch"^ { checkStop(); }
		LPAREN! expression RPAREN!
		lc:LCURLY!
		( casesGroup )*
		rc=closingBrace
		{ setNodeRange(#sw, lc, rc); }
	|	tryBlock
	|	"throw"^ expression SEMI!
	|	"assert"^ expression ( COLON! expression )? SEMI!
	|	s:SEMI { #s->setType(EMPTY_STAT); }
	|	m:modifiers! classDefinition[#m]
	|	"synchronized"^ LPAREN! expression RPAREN! compoundStatement
	;

// An error after the body collapses the loop to its body and what the condition left behind.
protected doWhileStatement
{
	std::optional<RecoveryScope> conditionScope;
	NodeRef body;
}
	:	d:"do"^ b:bodyStatement { body = #b; }
		"while"! LPAREN!
		{
			conditionScope.emplace(currentAST, "do-while condition", *this);
			conditionScope->clearFrame();
		}
		expression { ++conditionScope->itemCount; }
		RPAREN! SEMI!
	;
	exception catch [antlr::RecognitionException& ex] {
		checkStop();
		if (body) {
			d_AST->setFirstChild(NodeRef());
			currentAST.root = body;
			currentAST.child = body;
		}
		reportError(ex);
		restoreLtCounter();
		++frameSuspendCount;
		skipToStatement();
		if (LA(1) == SEMI)
			consume();
		--frameSuspendCount;
		if (conditionScope)
			conditionScope->addSplitErrors();
		doWhileStatement_AST = currentAST.root;
	}

forStatement
	:	"for"^ LPAREN!
		(	{ forInitMayFollow() }? (forInit SEMI)=> traditionalForClause
		|	forEachClause
		)
		RPAREN!
		bodyStatement
	;

traditionalForClause
	:	forInit SEMI! forCond SEMI! forIter
	;

forInit
	:	(	{ declarationMayFollow() }? (declarationStart)=> declaration
		|	expressionList
		)?
		{ ## = #([FOR_INIT, "FOR_INIT"], ##); }
	;

forCond
	:	( expression )?
		{ ## = #([FOR_CONDITION, "FOR_CONDITION"], ##); }
	;

forIter
	:	( expressionList )?
		{ ## = #([FOR_ITERATOR, "FOR_ITERATOR"], ##); }
	;

forEachClause
	:	parameterDeclaration COLON! expression
		{ ## = #([FOR_EACH_CLAUSE, "FOR_EACH_CLAUSE"], ##); }
	;

tryBlock
	:	"try"^ compoundStatement
		( options { greedy = true; } : catchClause )*
		( options { greedy = true; } : finallyClause )?
	;

catchClause
	:	"catch"^ LPAREN! parameterDeclaration RPAREN! compoundStatement
	;

finallyClause
	:	"finally"^ compoundStatement
	;

// ---------------------------------------------------------------------------------------------
// Switch case groups

casesGroup
{
	RecoveryScope scope(currentAST, "switch-cases", *this);
	bool shouldConsume = false;
}
	:	( options { greedy = true; } : caseLabelItem[scope, shouldConsume] )+
		caseStatementList
		{ ## = #([CASE_GROUP, "CASE_GROUP"], ##); }
	;

// One label; a failed one becomes a CASE_ERROR holding what the label had parsed.
protected caseLabelItem[RecoveryScope& scope, bool& shouldConsume]
	:	{ scope.clearFrame(); }
		caseLabel
		{ shouldConsume = false; }
	;
	exception catch [antlr::RecognitionException& ex] {
		checkStop();
		reportError(ex);
		recoverCaseLabel(shouldConsume);
		caseLabelItem_AST = astFactory->create(CASE_ERROR, "CASE_ERROR");
		NodeRef partial = buildSplitErrors();
		if (partial)
			caseLabelItem_AST->setFirstChild(partial);
	}

caseLabel
	:	(	"case"^ expression
		|	"default"
		)
		COLON!
	;

caseStatementList
	:	statementList[true]
		{ ## = #([SLIST, "SLIST"], ##); }
	;

// ---------------------------------------------------------------------------------------------
// Expressions

expressionList
	:	expression ( COMMA! expression )*
		{ ## = #([ELIST, "ELIST"], ##); }
	;

assignmentExpression
{ NestingLevel nesting(*this); int frameStart = frameMark(); }
	:	conditionalExpression
		(	(	ASSIGN^ | PLUS_ASSIGN^ | MINUS_ASSIGN^ | STAR_ASSIGN^ | DIV_ASSIGN^ | MOD_ASSIGN^
			|	SR_ASSIGN^ | BSR_ASSIGN^ | SL_ASSIGN^ | BAND_ASSIGN^ | BXOR_ASSIGN^ | BOR_ASSIGN^
			)
			assignmentExpression
			{ recordPartial(frameStart, currentAST.root); }
		)?
	;

conditionalExpression
{ NestingLevel nesting(*this); }
	:	logicalOrExpression
		( QUESTION^ assignmentExpression COLON! conditionalExpression )?
	;

logicalOrExpression
	:	logicalAndExpression ( LOR^ logicalAndExpression )*
	;

logicalAndExpression
	:	inclusiveOrExpression ( LAND^ inclusiveOrExpression )*
	;

inclusiveOrExpression
	:	exclusiveOrExpression ( BOR^ exclusiveOrExpression )*
	;

exclusiveOrExpression
	:	andExpression ( BXOR^ andExpression )*
	;

andExpression
	:	equalityExpression ( BAND^ equalityExpression )*
	;

equalityExpression
	:	relationalExpression ( ( NOT_EQUAL^ | EQUAL^ ) relationalExpression )*
	;

relationalExpression
	:	shiftExpression
		(	(	options { greedy = true; } :
				( LT_^ | GT^ | LE^ | GE^ ) shiftExpression
			)*
		|	"instanceof"^ typeSpec[true]
		)
	;

shiftExpression
	:	additiveExpression ( options { greedy = true; } : ( SL^ | SR^ | BSR^ ) additiveExpression )*
	;

additiveExpression
	:	multiplicativeExpression ( options { greedy = true; } : ( PLUS^ | MINUS^ ) multiplicativeExpression )*
	;

multiplicativeExpression
	:	unaryExpression ( ( STAR^ | DIV^ | MOD^ ) unaryExpression )*
	;

unaryExpression
{ NestingLevel nesting(*this); }
	:	INC^ unaryExpression
	|	DEC^ unaryExpression
	|	m:MINUS^ { #m->setType(UNARY_MINUS); } unaryExpression
	|	p:PLUS^ { #p->setType(UNARY_PLUS); } unaryExpression
	|	unaryExpressionNotPlusMinus
	;

unaryExpressionNotPlusMinus
{ NestingLevel nesting(*this); int frameStart = frameMark(); }
	:	BNOT^ unaryExpression
	|	LNOT^ unaryExpression
	|	(LPAREN builtInTypeSpec[true] RPAREN { castOperandStart(false) }?)=>
		a:LPAREN^ { #a->setType(TYPECAST); }
		builtInTypeSpec[true] RPAREN!
		unaryExpression
		{ recordPartial(frameStart, #a); }
	|	{ castMayFollow() }? (LPAREN classTypeSpec[true, false] RPAREN { castOperandStart(true) }?)=>
		b:LPAREN^ { #b->setType(TYPECAST); }
		classTypeSpec[true, false] RPAREN!
		unaryExpressionNotPlusMinus
		{ recordPartial(frameStart, #b); }
	|	postfixExpression
	;

postfixExpression
{ int frameStart = frameMark(); TokenHandle cr; }
	:	primaryExpression
		(	options { greedy = true; } :
			DOT^ ( typeArguments )?
			(	IDENT { recordPartial(frameStart, currentAST.root); }
				(	c:LPAREN^ { #c->setType(METHOD_CALL); recordPartial(frameStart, #c); }
					argList
					{ cr = LT(1); } RPAREN! { setNodeRange(#c, #c, cr); }
				)?
			|	"super" { recordPartial(frameStart, currentAST.root); }
				(	s:LPAREN^ { #s->setType(SUPER_CTOR_CALL); } argList RPAREN!
				|	DOT^ ( typeArguments )? IDENT { replaceInFrame(currentAST.root); }
					(	sc:LPAREN^ { #sc->setType(METHOD_CALL); } argList RPAREN! )?
				)
			)
		|	DOT^ "this" { recordPartial(frameStart, currentAST.root); }
		|	DOT^ newExpression { recordPartial(frameStart, currentAST.root); }
		|	lb:LBRACK^ { #lb->setType(INDEX_OP); } expression RBRACK!
		)*
		(	in:INC^ { #in->setType(POST_INC); }
		|	de:DEC^ { #de->setType(POST_DEC); }
		|	/* no postfix operator */
		)
	;

primaryExpression
{ TokenHandle lp; TokenHandle rp; }
	:	identPrimary
		( options { greedy = true; } : DOT^ "class" { replaceInFrame(currentAST.root); } )?
	|	constant
	|	"true"
	|	"false"
	|	"null"
	|	"super"
	|	t:"this" { addToFrame(#t); }
	|	newExpression
	|	{ lp = LT(1); } LPAREN! e:assignmentExpression { rp = LT(1); } RPAREN!
		{ parenthesisRange(#e, lp, rp); }
	|	builtInType
		( lb:LBRACK^ { #lb->setType(ARRAY_DECLARATOR); } RBRACK! )*
		DOT^ "class"
	;

identPrimary
{
	int frameStart = frameMark();
	TokenHandle cr;
	NodeRef leadingArguments;
	NodeRef innerArguments;
}
	:	( la:typeArguments! { leadingArguments = #la; } )?
		i:IDENT { addToFrame(#i); }
		(	options { greedy = true; } :
			(DOT (typeArguments)? IDENT)=>
			DOT^ ( ia:typeArguments! { innerArguments = #ia; } )? IDENT
			{ replaceInFrame(currentAST.root); }
		)*
		(	options { generateAmbigWarnings = false; } :
			c:LPAREN^
			{
				#c->setType(METHOD_CALL);
				recordPartial(frameStart, #c);
				astFactory->addASTChild(currentAST, innerArguments ? innerArguments : leadingArguments);
			}
			argList
			{ cr = LT(1); } RPAREN! { setNodeRange(#c, #c, cr); }
		|	(	options { greedy = true; } :
				lb:LBRACK^ { #lb->setType(ARRAY_DECLARATOR); } RBRACK!
			)+
		|	/* a plain name */
		)
	;

// A creation whose arguments break off keeps its type and a MISSING_ERROR_EXPR in the frame.
newExpression
{
	int frameStart = frameMark();
	TokenHandle r;
	NodeRef noted;
	const MissingAfterTypeOnError missing(*this, noted);
}
	:	n:"new"^
		( typeArguments )?
		type
		{
			noted = #n;
			recordPartial(frameStart, #n);
		}
		(	newArrayDeclarator
			( options { greedy = true; } : arrayInitializer )?
		|	LPAREN! argList { r = LT(1); } RPAREN!
			{ setNodeRange(#n, #n, r); }
			( options { greedy = true; } : classBlock )?
		)
	;

newArrayDeclarator
	:	(	options { greedy = true; } :
			lb:LBRACK^ { #lb->setType(ARRAY_DECLARATOR); }
			( expression )?
			RBRACK!
		)+
	;

constant
	:	NUM_INT
	|	CHAR_LITERAL
	|	s:STRING_LITERAL { addToFrame(#s); }
	|	NUM_FLOAT
	|	NUM_LONG
	|	NUM_DOUBLE
	;
