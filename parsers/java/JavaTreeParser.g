// The Java tree parser: walks the syntax tree that JavaParser built and rebuilds the file's package,
// imports, types and members in the symbol model. Every rule has the default handler: an error is
// reported on the standard error stream and the walk goes on at the next sibling. Each matched
// node is offered to the source file's per-line node maps (JavaTreeParserFrame::match).
//
// Method, constructor and initializer bodies become statement scope trees (JavaStatementBlock and
// the statement kinds); anonymous, local and enum-constant body classes become unpublished classes
// numbered in declaration order. Expressions are walked down to their leaves so that every name,
// call, cast and creation is filed; deep trees are bounded (WalkDepth) and broken operands cost
// one report each.

header "pre_include_hpp" {
#include "parsers/java/JavaTreeParserFrame.h"
#include "parsers/java/TreeParserBaseAlias.h"

#include <vector>
}

header "post_include_cpp" {
#include "symbols/ClassInfo.h"
#include "symbols/JavaStatementBlock.h"
#include "symbols/EnumInfo.h"
#include "symbols/FieldInfo.h"
#include "symbols/InterfaceInfo.h"
#include "symbols/MethodInfo.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/TypeParameterInfo.h"
#include "symbols/TypeSpec.h"
}

options {
	language = "Cpp";
	namespace = "talvor";
	genHashLines = false;
}

class JavaTreeParser extends TreeParser("JavaTreeParserFrame");

options {
	importVocab = JavaVocab;
	buildAST = false;
	defaultErrorHandler = true;
}

// ---------------------------------------------------------------------------------------------
// Unit and header

compilationUnit
{ reset(nullptr); }
	:	( options { greedy = true; } : packageDefinition )?
		( options { greedy = true; } : { checkStop(); } importDefinition )*
		{ finishHeader(); }
		(	options { generateAmbigWarnings = false; } :
			{ checkStop(); } topLevelType
			// What recovery left between the types, or any node that does not belong at the top,
			// is passed over, and the walk goes on with the types after it.
		|	errorFragment
		|	.
		)*
	;

protected topLevelType
{ ClassInfo::ClassRef symbol; }
	:	typeDefinition[&symbol]
		{ keepTopLevelType(symbol); }
	;

packageDefinition
{ QualifiedName name; bool read = false; }
	:	#(	p:PACKAGE_DEF annotations
			(	identifier[name] { read = true; }
			|	nameFragment
			)
		)
		{
			markHeaderNode(#p);
			if (read)
				setPackageName(name);
		}
	;

importDefinition
{ QualifiedName name; bool read = false; bool isStatic = false; }
	:	(	#(	i:IMPORT
				(	identifierStar[name] { read = true; }
				|	nameFragment
				)
			)
		|	#(	s:STATIC_IMPORT { isStatic = true; }
				(	identifierStar[name] { read = true; }
				|	nameFragment
				)
			)
		)
		{
			markHeaderNode(isStatic ? #s : #i);
			if (read)
				addImport(name, isStatic, isStatic ? #s : #i);
		}
	;

identifier[QualifiedName& name]
	:	i:IDENT { name.append(nameText(#i).value()); }
	|	#(DOT identifier[name] j:IDENT { name.append(nameText(#j).value()); })
	;

identifierStar[QualifiedName& name]
	:	i:IDENT { name.append(nameText(#i).value()); }
	|	#(	DOT identifier[name]
			(	j:IDENT { name.append(nameText(#j).value()); }
			|	s:STAR { name.append(nameText(#s).value()); }
			)
		)
	;

// What recovery left where a name stands (an unfinished "import java.util." or "extends a."): the
// names before the break are walked like an expression, so that they are filed for position
// queries and member lists answer there. Nothing is declared or resolved from them.
nameFragment
	:	#(SPLIT_ERROR_EXPR ( expr )? )
	|	#(MISSING_ERROR_EXPR ( . )* )
	;

// The fragments that the parser's recovery leaves where a name or a member stands.
errorFragment
	:	#(SPLIT_ERROR_EXPR ( . )* )
	|	#(MISSING_ERROR_EXPR ( . )* )
	;

// The modifier bits are read from the MODIFIERS node by the declaring rules; the walk files the
// annotation names and leaves one record per annotation for the next declaration.
modifiers
{ std::vector<AnnotationRecord> records; }
	:	#(MODIFIERS ( modifier[records] )* )
		{ pendingAnnotations = std::move(records); }
	;

modifier[std::vector<AnnotationRecord>& records]
{ AnnotationRecord record; }
	:	"private" | "public" | "protected" | "static" | "transient" | "final" | "abstract"
	|	"native" | "threadsafe" | "synchronized" | "volatile" | "strictfp"
	|	record = annotation
		{ records.push_back(record); }
	;

annotations
{
	std::vector<AnnotationRecord> records;
	AnnotationRecord record;
}
	:	#(ANNOTATIONS ( record = annotation { records.push_back(record); } )* )
		{ pendingAnnotations = std::move(records); }
	;

// The values are walked (their names filed, anonymous classes in them built) but not recorded.
annotation returns [AnnotationRecord record]
{ QualifiedName name; }
	:	#(	ANNOTATION identifier[name]
			(	annotationMemberValue
			|	( annotationMemberValuePair )+
			)?
		)
	;

annotationMemberValue
{ AnnotationRecord dropped; }
	:	dropped = annotation
	|	#(	ANNOTATION_ARRAY_INIT
			(	dropped = annotation
			|	conditionalExpression
			|	nameFragment
			)*
		)
	|	conditionalExpression
	// A value cut short where a name is typed ("@A(Limits." before an array's "[").
	|	nameFragment
	;

annotationMemberValuePair
	:	#(ANNOTATION_MEMBER_VALUE_PAIR IDENT annotationMemberValue)
	;

// ---------------------------------------------------------------------------------------------
// Type definitions

typeDefinition[ClassInfo::ClassRef* result]
{
	ClassInfo::ClassRef own;
	ClassInfo::ClassRef& symbol = result != nullptr ? *result : own;
	const ScopeGuard guard(*this);
	CodeUnit* const owner = currentScope == sourceFile ? nullptr : currentScope;
	std::vector<SymbolRef> parameters;
}
	:	#(	c:CLASS_DEF cm:modifiers cn:IDENT
			{
				checkStop();
				symbol = ClassInfo::ClassRef(new ClassInfo());
				fillTypeSymbol(symbol, #cm, #cn, JavaModifiers::kNoBit);
				currentScope = symbol.get();
			}
			( typeParameters[parameters] )?
			extendsClause[symbol, false]
			implementsClause[symbol]
			{
				addTypeParameters(*symbol, parameters);
				currentScope = registerTypeSymbol(owner, symbol);
			}
			objBlock
			{ symbol->removeStaleMembers(); }
		)
	|	#(	INTERFACE_DEF im:modifiers in:IDENT
			{
				checkStop();
				symbol = ClassInfo::ClassRef(new InterfaceInfo());
				fillTypeSymbol(symbol, #im, #in, JavaModifiers::Interface);
				currentScope = symbol.get();
			}
			( typeParameters[parameters] )?
			extendsClause[symbol, true]
			{
				addTypeParameters(*symbol, parameters);
				currentScope = registerTypeSymbol(owner, symbol);
			}
			objBlock
			{ symbol->removeStaleMembers(); }
		)
	|	#(	ENUM_DEF em:modifiers en:IDENT
			{
				checkStop();
				symbol = ClassInfo::ClassRef(new EnumInfo());
				fillTypeSymbol(symbol, #em, #en, JavaModifiers::Enum);
				currentScope = symbol.get();
			}
			implementsClause[symbol]
			{ currentScope = registerTypeSymbol(owner, symbol); }
			enumBlock
			{ symbol->removeStaleMembers(); }
		)
	|	#(	ANNOTATION_DEF am:modifiers an:IDENT
			{
				checkStop();
				symbol = ClassInfo::ClassRef(new ClassInfo());
				fillTypeSymbol(symbol, #am, #an, JavaModifiers::Annotation);
				currentScope = registerTypeSymbol(owner, symbol);
			}
			objBlock
			{ symbol->removeStaleMembers(); }
		)
	;

// ---------------------------------------------------------------------------------------------
// Type references, type parameters and supertypes

// The types written in declarations build no symbols here (the declaring rules read the same
// subtree into a TypeSpec); the walk files their nodes.
typeSpec
	:	#(TYPE typeSpecArray)
	;

typeSpecArray
{ const WalkDepth depth(*this); }
	:	{ depth.check(_t); }
		(	#(ARRAY_DECLARATOR typeSpecArray)
		|	type
		)
	;

type
	:	classOrInterfaceType
	|	builtInType
	;

builtInType
	:	"void" | "boolean" | "byte" | "char" | "short" | "int" | "float" | "long" | "double"
	;

// A qualified name is a DOT tree: qualifier, last identifier, then that identifier's type
// arguments; a simple name's type arguments are its next sibling.
classOrInterfaceType
{ const WalkDepth depth(*this); }
	:	{ depth.check(_t); }
		(	#(DOT classOrInterfaceType IDENT ( typeArguments )? )
		|	IDENT ( options { greedy = true; } : typeArguments )?
		|	nameFragment
		)
	;

typeArguments
	:	#(TYPE_ARGUMENTS ( typeArgument )+ )
	;

typeArgument
	:	#(TYPE_ARGUMENT ( typeSpec | wildcardType ) )
	;

wildcardType
	:	#(WILDCARD_TYPE ( typeArgumentBounds )? )
	;

// A wildcard's bound is a class type or an array type.
typeArgumentBounds
	:	#(TYPE_UPPER_BOUNDS ( typeSpecArray )+ )
	|	#(TYPE_LOWER_BOUNDS ( typeSpecArray )+ )
	;

typeParameters[std::vector<SymbolRef>& parameters]
	:	#(TYPE_PARAMETERS ( typeParameter[parameters] )* )
	;

typeParameter[std::vector<SymbolRef>& parameters]
{ String bounds; }
	:	#(	TYPE_PARAMETER id:IDENT
			( #(TYPE_UPPER_BOUNDS ( b:classOrInterfaceType { appendBound(bounds, #b); } )* ) )?
		)
		{ parameters.push_back(newTypeParameter(#id, bounds)); }
	;

extendsClause[const ClassInfo::ClassRef& symbol, bool isInterface]
	:	#(	e:EXTENDS_CLAUSE ( classOrInterfaceType )* )
		{
			if (isInterface)
				addInterfaceNames(#e, *symbol);
			else
				setSuperclassName(#e->getFirstChild(), *symbol);
		}
	;

implementsClause[const ClassInfo::ClassRef& symbol]
	:	#(	i:IMPLEMENTS_CLAUSE ( classOrInterfaceType )* )
		{ addInterfaceNames(#i, *symbol); }
	;

// ---------------------------------------------------------------------------------------------
// Bodies: one member rule for every kind of body, so that a member that does not belong to the
// body (a constructor in a half-typed interface) is walked and the members after it still count.
// A member that fails is reported and the walk goes on with the member after it.

objBlock
	:	#(	b:OBJBLOCK { checkStop(); } ( member )* )
		{ setExtentFromNode(#b, currentScope); }
	;

enumBlock
	:	#(	b:OBJBLOCK { checkStop(); }
			// A constant after the members (recovery) is still taken, by the member rule.
			( options { greedy = true; generateAmbigWarnings = false; } : enumConstantDef )*
			( member )*
		)
		{ setExtentFromNode(#b, currentScope); }
	;

member
{ FieldRef field; }
	:	ctorDef
	|	methodDef
	|	field = variableDef
		{ addFieldToClass(field); }
	|	annotationFieldDef
	|	initializerBlock
	|	typeDefinition[nullptr]
	|	expression
	|	#(MISSING_ERROR_EXPR ( . )* )
	|	enumConstantDef
	;

initializerBlock
{ StatementRef ignored; }
	:	#(STATIC_INIT ignored = slist[nullptr, currentTypeScope(), true, MethodRef(), nullptr])
	|	#(INSTANCE_INIT ignored = slist[nullptr, currentTypeScope(), false, MethodRef(), nullptr])
	;
	exception catch [antlr::RecognitionException& ex] { _t = reportAndPassOver(ex, initializerBlock_AST_in); }

// A constructor is named "<init>" when it bears its class's name; a declaration the parser took
// for a constructor but that names something else (a method without its result type) keeps that
// name. The method enters the class before its body is walked; the body goes to the stored one.
ctorDef
{
	MethodRef method;
	std::vector<SymbolRef> parameters;
}
	:	#(	CTOR_DEF m:modifiers
			( typeParameters[parameters] )?
			id:IDENT
			{ method = newMethod(constructorName(#id), #m, NodeRef(), #id, parameters); }
			parameterList[method]
			( throwsClause[method] )?
			{ method = addMethod(method); }
			( methodBody[method] )?
		)
	;
	exception catch [antlr::RecognitionException& ex] { _t = reportAndPassOver(ex, ctorDef_AST_in); }

methodDef
{
	MethodRef method;
	std::vector<SymbolRef> parameters;
}
	:	#(	METHOD_DEF m:modifiers
			( typeParameters[parameters] )?
			t:typeSpec id:IDENT
			{ method = newMethod(nameText(#id), #m, #t, #id, parameters); }
			parameterList[method]
			( throwsClause[method] )?
			{ method = addMethod(method); }
			( methodBody[method] )?
		)
	;
	exception catch [antlr::RecognitionException& ex] { _t = reportAndPassOver(ex, methodDef_AST_in); }

methodBody[const MethodRef& method]
{ StatementRef ignored; }
	:	ignored = slist[nullptr, nullptr, false, method, nullptr]
	;

// The default value is walked and not kept.
annotationFieldDef
{
	MethodRef method;
	std::vector<SymbolRef> parameters;
}
	:	#(	ANNOTATION_FIELD_DEF m:modifiers t:typeSpec id:IDENT
			{
				checkStop();
				method = newMethod(nameText(#id), #m, #t, #id, parameters);
				addMethod(method);
			}
			( annotationMemberValue )?
		)
	;
	exception catch [antlr::RecognitionException& ex] { _t = reportAndPassOver(ex, annotationFieldDef_AST_in); }

// A parameter list that fails keeps the parameters read before the failure.
parameterList[const MethodRef& method]
{ FieldRef parameter; }
	:	#(	PARAMETERS
			(	parameter = fixedParameterDef { addParameter(method, parameter, false); }
			|	parameter = variableParameterDef { addParameter(method, parameter, true); }
			)*
		)
	;

// Both forms make a parameter; a variable-arity one receives an array of its written type, and
// the parameters written after it (an error the parser let pass) are kept too.
parameterDef returns [JavaTreeParserFrame::FieldRef parameter]
	:	parameter = fixedParameterDef
	|	parameter = variableParameterDef
	;

fixedParameterDef returns [JavaTreeParserFrame::FieldRef parameter]
	:	#(PARAMETER_DEF m:modifiers t:typeSpec id:IDENT)
		{ parameter = newParameter(#m, #t, #id, false); }
	;

variableParameterDef returns [JavaTreeParserFrame::FieldRef parameter]
	:	#(VARIABLE_PARAMETER_DEF m:modifiers t:typeSpec id:IDENT)
		{ parameter = newParameter(#m, #t, #id, true); }
	;

throwsClause[const MethodRef& method]
{ QualifiedName name; }
	:	#(	"throws"
			( { name.clear(); } identifier[name] { method->addThrownException(name.toString(true)); } )*
		)
	;

// A variable of a class body or of a block; the caller decides where it goes. The initializer is
// walked after the symbol is made and is not stored in it.
variableDef returns [JavaTreeParserFrame::FieldRef field]
	:	#(	VARIABLE_DEF m:modifiers t:typeSpec id:IDENT
			{
				checkStop();
				field = newVariable(#m, #t, #id);
			}
			varInitializer
		)
	;
	exception catch [antlr::RecognitionException& ex] { _t = reportAndPassOver(ex, variableDef_AST_in); }

varInitializer
	:	( #(ASSIGN initializer) )?
	;

initializer
	:	expression
	|	arrayInitializer
	;

arrayInitializer
	:	#(ARRAY_INIT ( initializer )* )
	;

expression
	:	#(EXPR expr)
	|	#(SPLIT_ERROR_EXPR ( expr | /* nothing was kept */ ) )
	;

elist
	:	#(ELIST ( expression )* )
	;

// The constant enters the enum before its arguments and body are walked. A body is a class of its
// own, an unpublished subclass of the enum numbered among the enum's anonymous classes, so that
// the methods of several constants never collide in the enum's method table.
enumConstantDef
{
	const ScopeGuard guard(*this);
	ClassInfo::ClassRef body;
}
	:	#(	ENUM_CONSTANT_DEF annotations id:IDENT
			{ addEnumConstant(#id); }
			( elist )?
			(	{ body = beginConstantBody(#id, _t); }
				objBlock
				{ body->removeStaleMembers(); }
			)?
		)
	;
	exception catch [antlr::RecognitionException& ex] { _t = reportAndPassOver(ex, enumConstantDef_AST_in); }

// ---------------------------------------------------------------------------------------------
// Statement lists and statements

// A braced list: a new block attached to the enclosing statement, as a method's body or as a
// class's initializer (or the switch block given as `existing`), walked with the block as the
// current scope one level deeper. A statement that fails is reported and the walk goes on with
// the next one; a node that is no statement is passed over.
slist[JavaStatement* parent, ClassInfo* owningClass, bool isStatic, const MethodRef& method, JavaStatement* existing] returns [JavaTreeParserFrame::StatementRef block]
{
	const ScopeGuard guard(*this);
	JavaStatement* target = existing;
	NodeRef next;
	StatementRef statementMade;
}
	:	{ checkStop(); }
		#(	s:SLIST
			{
				++blockDepth;
				block = openBlock(#s, parent, owningClass, isStatic, method, existing);
				if (target == nullptr)
					target = block.get();
				currentScope = target;
			}
			(	options { greedy = true; generateAmbigWarnings = false; } :
				{ next = _t->getNextSibling(); }
				statementMade = statement[target, true]
				{ _t = next; }
			|	.
			)*
		)
	;

// The parent is the statement or block that receives what this statement makes.
statement[JavaStatement* parent, bool inList] returns [JavaTreeParserFrame::StatementRef result]
{
	const ScopeGuard guard(*this);
	const WalkDepth depth(*this);
	FieldRef variable;
	StatementRef block;
}
	:	{ depth.check(_t); }
		(	{ currentScope = parent; } typeDefinition[nullptr]
		|	variable = variableDef
			{ addLocalVariable(parent, variable); }
		|	expression
			{ result = addStatement(parent, JavaStatement::Expression, statement_AST_in); }
		|	#(	LABELED_STAT l:IDENT
				{
					result = addStatement(parent, JavaStatement::Labeled, statement_AST_in);
					markLabel(#l);
				}
				block = statement[result.get(), false]
			)
		|	#(	"if" expression
				{
					++blockDepth;
					result = addStatement(parent, JavaStatement::If, statement_AST_in);
				}
				block = statement[result.get(), false]
				( block = statement[result.get(), false] )?
			)
		|	#(	"for" { ++blockDepth; }
				(	#(	FOR_EACH_CLAUSE
						{ result = addStatement(parent, JavaStatement::ForEach, statement_AST_in); }
						variable = parameterDef
						{ addLocalVariable(result.get(), variable); }
						expression
					)
				|	#(	FOR_INIT
						{ result = addStatement(parent, JavaStatement::For, statement_AST_in); }
						(	elist
						|	( variable = variableDef { addLocalVariable(result.get(), variable); } )+
						)?
					)
					#(FOR_CONDITION ( expression )? )
					#(FOR_ITERATOR ( elist )? )
				)
				block = statement[result.get(), false]
			)
		|	#(	"while" expression
				{
					++blockDepth;
					result = addStatement(parent, JavaStatement::While, statement_AST_in);
				}
				block = statement[result.get(), false]
			)
		|	#(	"do"
				{
					++blockDepth;
					result = addStatement(parent, JavaStatement::Do, statement_AST_in);
				}
				block = statement[result.get(), false]
				expression
			)
		|	#(	"break" ( b:IDENT { markLabel(#b); } )? )
			{ result = addStatement(parent, JavaStatement::Break, statement_AST_in); }
		|	#(	"continue" ( c:IDENT { markLabel(#c); } )? )
			{ result = addStatement(parent, JavaStatement::Continue, statement_AST_in); }
		|	#(	"return" { result = addStatement(parent, JavaStatement::Return, statement_AST_in); } ( expression )? )
		|	#(	sw:"switch" expression
				{
					result = addStatement(parent, JavaStatement::Switch, statement_AST_in);
					setExtentFromNode(#sw, result.get());
				}
				( caseGroup[result.get()] )*
			)
		|	#(	"throw" expression )
		|	#(	"assert" expression ( expression )? )
		|	#(	"synchronized" expression
				{ result = addStatement(parent, JavaStatement::Synchronized, statement_AST_in); }
				block = statement[result.get(), false]
			)
		|	tryBlock[parent]
		|	{ if (!inList) --blockDepth; }
			result = slist[parent, nullptr, false, MethodRef(), nullptr]
		|	EMPTY_STAT
			{ result = addStatement(parent, JavaStatement::Empty, statement_AST_in); }
		)
	;
	exception catch [antlr::RecognitionException& ex] { _t = reportAndPassOver(ex, statement_AST_in); }

// The statements of every case group of one switch land in the switch's one block.
caseGroup[JavaStatement* block]
{ StatementRef none; }
	:	#(	CASE_GROUP
			(	#("case" expression)
			|	"default"
			|	#(CASE_ERROR ( expression )* )
			)+
			none = slist[nullptr, nullptr, false, MethodRef(), block]
		)
	;
	exception catch [antlr::RecognitionException& ex] { _t = reportAndPassOver(ex, caseGroup_AST_in); }

// The holding block (no extent) takes the try body, one catch statement per handler and the
// finally block, in source order.
tryBlock[JavaStatement* parent]
{ StatementRef holder; StatementRef ignored; }
	:	#(	"try"
			{ holder = addStatement(parent, JavaStatement::Try, tryBlock_AST_in, blockDepth); }
			ignored = slist[holder.get(), nullptr, false, MethodRef(), nullptr]
			( catchHandler[holder.get()] )*
			( #("finally" ignored = slist[holder.get(), nullptr, false, MethodRef(), nullptr]) )?
		)
	;
	exception catch [antlr::RecognitionException& ex] { _t = reportAndPassOver(ex, tryBlock_AST_in); }

catchHandler[JavaStatement* holder]
{ FieldRef parameter; StatementRef handler; StatementRef ignored; }
	:	#(	c:"catch"
			parameter = parameterDef
			{
				handler = addStatement(holder, JavaStatement::Catch, #c);
				addLocalVariable(handler.get(), parameter);
			}
			ignored = slist[handler.get(), nullptr, false, MethodRef(), nullptr]
		)
	;
	exception catch [antlr::RecognitionException& ex] { _t = reportAndPassOver(ex, catchHandler_AST_in); }

// ---------------------------------------------------------------------------------------------
// Expressions: the walk files every name, call, cast, creation and assignment it matches and
// builds the anonymous classes it meets. An operand that is not an expression costs one report.

expr
{ const WalkDepth depth(*this); }
	:	{ depth.check(_t); }
		(	#(ASSIGN expr expr)
		|	#(PLUS_ASSIGN expr expr)
		|	#(MINUS_ASSIGN expr expr)
		|	#(STAR_ASSIGN expr expr)
		|	#(DIV_ASSIGN expr expr)
		|	#(MOD_ASSIGN expr expr)
		|	#(SR_ASSIGN expr expr)
		|	#(BSR_ASSIGN expr expr)
		|	#(SL_ASSIGN expr expr)
		|	#(BAND_ASSIGN expr expr)
		|	#(BXOR_ASSIGN expr expr)
		|	#(BOR_ASSIGN expr expr)
		|	conditionalExpression
		)
	;

conditionalExpression
	:	#(QUESTION expr expr expr)
	|	binaryExpression
	|	#("instanceof" expr expr)
	|	#(INC expr)
	|	#(DEC expr)
	|	#(POST_INC expr)
	|	#(POST_DEC expr)
	|	#(BNOT expr)
	|	#(LNOT expr)
	|	#(UNARY_MINUS expr)
	|	#(UNARY_PLUS expr)
	|	primaryExpression
	;

// Binary operators nest to the left as long as the source's chain (a + b + ... + z): the left
// spine is walked in a loop, so the depth of the walk does not grow with the chain's length.
binaryExpression
{ std::vector<NodeRef> spine; }
	:	{ spine.push_back(_t); }
		(	LOR | LAND | BOR | BXOR | BAND | NOT_EQUAL | EQUAL | LT_ | GT | LE | GE
		|	SL | SR | BSR | PLUS | MINUS | STAR | DIV | MOD
		)
		{
			NodeRef left = spine.back()->getFirstChild();
			while (left && isBinaryOperator(left->getType())) {
				match(left, left->getType());
				spine.push_back(left);
				left = left->getFirstChild();
			}
			expr(left);
			for (auto operation = spine.rbegin(); operation != spine.rend(); ++operation) {
				const NodeRef first = (*operation)->getFirstChild();
				expr(first ? first->getNextSibling() : NodeRef());
			}
		}
	;

primaryExpression
{ const WalkDepth depth(*this); }
	:	{ depth.check(_t); }
		(	IDENT
		|	#(	DOT
				(	expr
					( options { greedy = true; } : typeArguments )?
					(	IDENT
					|	arrayIndex
					|	"this"
					|	"class"
					|	newExpression
					|	"super"
					|	/* nothing more */
					)
					( typeArguments )?
				|	#(ARRAY_DECLARATOR typeSpecArray) ( "class" )?
				|	builtInType ( "class" )?
				)
			)
		|	arrayIndex
		|	#(	METHOD_CALL primaryExpression
				( typeArguments )?
				( elist )?
			)
		|	ctorCall
		|	#(TYPECAST typeSpec expr)
		|	newExpression
		|	constant
		|	"super"
		|	"true"
		|	"false"
		|	"this"
		|	"null"
		|	typeSpec
			// An array type written as an operand (String[] before "::").
		|	#(ARRAY_DECLARATOR typeSpecArray)
		)
	;

arrayIndex
	:	#(INDEX_OP expr expression)
	;

ctorCall
	:	#(CTOR_CALL ( typeArguments )? ( elist )? )
	|	#(	SUPER_CTOR_CALL ( typeArguments )?
			(	elist
			|	primaryExpression ( elist )?
			|	/* no arguments */
			)
		)
	;

constant
	:	NUM_INT | CHAR_LITERAL | STRING_LITERAL | NUM_FLOAT | NUM_LONG | NUM_DOUBLE
	;

// A class body after the arguments is an anonymous class of the current scope, named after the
// created type as written.
newExpression
{
	const ScopeGuard guard(*this);
	ClassInfo::ClassRef anonymous;
}
	:	#(	n:"new"
			( typeArguments )?
			t:type
			(	newArrayDeclarator ( arrayInitializer )?
			|	elist
				(	{ anonymous = beginAnonymousClass(#n, #t, _t); }
					objBlock
					{ anonymous->removeStaleMembers(); }
				)?
			|	MISSING_ERROR_EXPR
			)
		)
	;

newArrayDeclarator
	:	#(ARRAY_DECLARATOR ( newArrayDeclarator )? ( expression )? )
	;
