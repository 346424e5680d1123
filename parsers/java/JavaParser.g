// The Java parser: tokens of JavaLexer in, the syntax tree of one source file and its syntax errors
// out. Errors are absorbed by the recovery scopes of JavaParserFrame, so that a file being typed
// still yields most of its tree; the tree shapes are the contract with the tree parser.
//
// Loops that must run over "any token" (class bodies, statement lists, case labels, array
// initialisers) are written in C++ (JavaParserRecovery.cpp) and called from validating predicates,
// which also run while guessing; every other decision is the tool's own two-token lookahead.
//
// The rules go on in JavaParserStatements.g and JavaParserExpressions.g: the build joins the three
// files, in that order, into the one grammar the tool reads.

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
	bool keepBrokenForHeader(NodePair& currentAST, const antlr::RecognitionException& ex, int headerMark,
	                         int partMark);
	void keepBrokenValue(NodePair& currentAST, int mark);
	bool annotationArgumentsOrRecover(NodeRef& arguments);
	int annotationCloseAfter();
	int annotationResumeBefore(int errorAt);
	int declarationNameAt(int at);
	int afterTypeArguments(int at);
	int afterParentheses(int at);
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

// Arguments broken while they are typed ("@SuppressWarnings(", "@A(v = )", "@A(x = {1, )") end the
// annotation where the declaration it modifies can begin (annotationArgumentsOrRecover), so the
// declaration stays; they are parsed in C++ because the choice runs while guessing too.
annotation!
{ NestingLevel nesting(*this); NodeRef a; }
	:	AT! n:identifier
		(	LPAREN! { annotationArgumentsOrRecover(a) }?
		|	/* no arguments */
		)
		{ ## = #(#[ANNOTATION, "ANNOTATION"], #n, a); }
	;

// Never called: says that a ')' follows the arguments, which annotationArgumentsOrRecover parses, so the
// decisions after a nested annotation ("@B(@C)") take the ')'.
protected annotationArgumentsFollow
	:	annotationArguments RPAREN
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

// A broken value keeps what it had parsed as error nodes of the array ("{ String. }" keeps String, so a
// member list answers there); the values after it still parse.
annotationMemberArrayValueInitializer
{ int mark = frameMark(); }
	:	(	options { generateAmbigWarnings = false; } :
			conditionalExpression
		|	annotation
		|	{ requireAlt(false) }? ( BLOCK..LCURLY | LITERAL_class..FLOAT_SUFFIX )
		)
	;
	exception catch [antlr::RecognitionException& ex] {
		reportError(ex);
		keepBrokenValue(currentAST, mark);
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
			(("extends" | "super") ( IDENT | builtInType ))=> typeArgumentBounds
		)?
	;

// A bound is a class type or an array type ("? extends Map.Entry[]", "? super int[]"). A bound cut short
// ("? extends Map.En" before a name) is kept as a plain type argument is: in the enclosing frame, so
// that the error nodes hold it and a member list answers there.
typeArgumentBounds
{ bool upper = false; }
	:	( "extends"! { upper = true; } | "super"! )
		(	classTypeSpec[false, false]
		|	builtInType
			( options { greedy = true; } : lb:LBRACK^ { #lb->setType(ARRAY_DECLARATOR); } RBRACK! )+
		)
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
			enumMembers
		)?
		rc=closingBrace
		{
			## = #([OBJBLOCK, "OBJBLOCK"], ##);
			setNodeRange(##, lc, rc);
		}
	;

// The members after the constants, skipped past when broken as a class body's are.
protected enumMembers
{ RecoveryScope scope(currentAST, "enumFields", *this, [this] { return skipToClassField(); }, false); }
	:	( options { greedy = true; } : { !scope.stopped }? classBlockItem[scope] )*
	;

enumConstant!
	:	an:annotations i:IDENT
		( LPAREN! a:argList RPAREN! )?
		( b:enumConstantBlock )?
		{ ## = #(#[ENUM_CONSTANT_DEF, "ENUM_CONSTANT_DEF"], #an, #i, #a, #b); }
	;

// A constant's body recovers as a class body does: a broken member is skipped by the body's scope, so
// that the constant, the enum and the other members stay, and the partial trees of the broken one stay
// in the error nodes.
enumConstantBlock
{ TokenHandle rc; NestingLevel nesting(*this); RecoveryScope scope(currentAST, "enumConstantFields", *this, [this] { return skipToClassField(); }, false); }
	:	lc:LCURLY! { checkStop(); }
		( options { greedy = true; } : { !scope.stopped }? enumConstantBlockItem[scope] )*
		rc=closingBrace
		{
			## = #([OBJBLOCK, "OBJBLOCK"], ##);
			setNodeRange(##, lc, rc);
		}
	;

protected enumConstantBlockItem[RecoveryScope& scope]
	:	{ scope.clearFrame(); }
		(	options { generateAmbigWarnings = false; } :
			enumConstantField
		|	SEMI!
		|	{ requireAlt(false) }? ( BLOCK..LCURLY | LITERAL_class..FLOAT_SUFFIX )
		)
		{ ++scope.itemCount; }
	;
	exception catch [antlr::RecognitionException& ex] {
		checkStop();
		scope.handleError(ex);
		enumConstantBlockItem_AST = NodeRef();
	}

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

// A broken member is skipped by the body's scope as in a class body, so that the annotation type and
// its other members stay, and the partial trees of the broken one stay in the error nodes.
annotationBlock
{ TokenHandle rc; NestingLevel nesting(*this); RecoveryScope scope(currentAST, "annotationFields", *this, [this] { return skipToClassField(); }, false); }
	:	lc:LCURLY!
		( options { greedy = true; } : { !scope.stopped }? annotationBlockItem[scope] )*
		rc=closingBrace
		{
			## = #([OBJBLOCK, "OBJBLOCK"], ##);
			setNodeRange(##, lc, rc);
		}
	;

protected annotationBlockItem[RecoveryScope& scope]
	:	{ scope.clearFrame(); }
		(	options { generateAmbigWarnings = false; } :
			annotationField
		|	SEMI!
		|	{ requireAlt(false) }? ( BLOCK..LCURLY | LITERAL_class..FLOAT_SUFFIX )
		)
		{ ++scope.itemCount; }
	;
	exception catch [antlr::RecognitionException& ex] {
		checkStop();
		scope.handleError(ex);
		annotationBlockItem_AST = NodeRef();
	}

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
