// The Java tree parser: walks the syntax tree that JavaParser built and rebuilds the file's package,
// imports, types and members in the symbol model. Every rule has the default handler: an error is
// reported on the standard error stream and the walk goes on at the next sibling. Each matched
// node is offered to the source file's per-line node maps (JavaTreeParserFrame::match).
//
// Statement bodies, initializer blocks, field initialisers, annotation arguments and error
// fragments are passed over as whole subtrees here; their rules build no symbols yet.

header "pre_include_hpp" {
#include "parsers/java/JavaTreeParserFrame.h"

#include <vector>
}

header "post_include_cpp" {
#include "symbols/ClassInfo.h"
#include "symbols/EnumInfo.h"
#include "symbols/FieldInfo.h"
#include "symbols/InterfaceInfo.h"
#include "symbols/MethodInfo.h"
#include "symbols/SourceFileInfo.h"
#include "symbols/TypeParameterInfo.h"
#include "symbols/TypeSpec.h"

// Last: it makes the generated constructor name the frame as its base.
#include "parsers/java/TreeParserBaseAlias.h"
}

options {
	language = "Cpp";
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
			|	errorFragment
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
				|	errorFragment
				)
			)
		|	#(	s:STATIC_IMPORT { isStatic = true; }
				(	identifierStar[name] { read = true; }
				|	errorFragment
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
	:	i:IDENT { name.append(toModelString(#i->getText()).value()); }
	|	#(DOT identifier[name] j:IDENT { name.append(toModelString(#j->getText()).value()); })
	;

identifierStar[QualifiedName& name]
	:	i:IDENT { name.append(toModelString(#i->getText()).value()); }
	|	#(	DOT identifier[name]
			(	j:IDENT { name.append(toModelString(#j->getText()).value()); }
			|	s:STAR { name.append(toModelString(#s->getText()).value()); }
			)
		)
	;

// The fragments that the parser's recovery leaves where a name or a member stands.
errorFragment
	:	#(SPLIT_ERROR_EXPR ( . )* )
	|	#(MISSING_ERROR_EXPR ( . )* )
	;

// The modifier bits are read from the MODIFIERS node by the declaring rules; the walk files the
// annotation names and leaves one record per annotation for the next declaration. Annotation
// values are walked by shape; expression values are passed over.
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

annotation returns [AnnotationRecord record]
{ QualifiedName name; }
	:	#(	ANNOTATION identifier[name]
			(	annotationMemberValueInitializer
			|	( annotationMemberValuePair )+
			)?
		)
	;

annotationMemberValueInitializer
{ AnnotationRecord dropped; }
	:	dropped = annotation
	|	annotationMemberArrayInitializer
	|	annotationExpression
	;

annotationMemberValuePair
	:	#(ANNOTATION_MEMBER_VALUE_PAIR IDENT annotationMemberValueInitializer ( . )* )
	;

annotationMemberArrayInitializer
{ AnnotationRecord dropped; }
	:	#(	ANNOTATION_ARRAY_INIT
			(	dropped = annotation
			|	annotationExpression
			)*
		)
	;

// An expression value: the operator walk belongs to the statement side and is not built yet.
annotationExpression
	:	(	TYPE | TYPECAST | INDEX_OP | METHOD_CALL | SUPER_CTOR_CALL | CTOR_CALL | IDENT | DOT
		|	"super" | "this" | "new" | "true" | "false" | "null"
		|	NUM_INT | CHAR_LITERAL | STRING_LITERAL | NUM_FLOAT | NUM_LONG | NUM_DOUBLE
		|	QUESTION | LOR | LAND | BOR | BXOR | BAND | NOT_EQUAL | EQUAL | LT_ | GT | LE | GE
		|	SL | SR | BSR | PLUS | MINUS | DIV | MOD | STAR | INC | DEC | POST_INC | POST_DEC
		|	BNOT | LNOT | UNARY_MINUS | UNARY_PLUS | "instanceof"
		)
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
	:	#(ARRAY_DECLARATOR typeSpecArray)
	|	type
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
	:	#(DOT classOrInterfaceType IDENT ( typeArguments )? )
	|	IDENT ( options { greedy = true; } : typeArguments )?
	|	errorFragment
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

typeArgumentBounds
	:	#(TYPE_UPPER_BOUNDS ( classOrInterfaceType )+ )
	|	#(TYPE_LOWER_BOUNDS ( classOrInterfaceType )+ )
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
	:	ctorDef
	|	methodDef
	|	variableDef
	|	annotationFieldDef
	|	initializer
	|	typeDefinition[nullptr]
	|	errorFragment
	|	enumConstantDef
	;

initializer
	:	#(STATIC_INIT ( . )* )
	|	#(INSTANCE_INIT ( . )* )
	;

variableDef
{ String name; }
	:	#(	v:VARIABLE_DEF m:modifiers t:typeSpec id:IDENT ( . )* )
		{ addField(#m, #t, #id); }
	;

ctorDef
{
	MethodRef method;
	std::vector<SymbolRef> parameters;
}
	:	#(	CTOR_DEF m:modifiers
			( typeParameters[parameters] )?
			id:IDENT
			{ method = newMethod(String("<init>"), #m, antlr::nullAST, #id, parameters); }
			parameterList[method]
			( options { greedy = true; } : throwsClause[method] )?
			( . )*
		)
		{ addMethod(method); }
	;

methodDef
{
	MethodRef method;
	std::vector<SymbolRef> parameters;
}
	:	#(	METHOD_DEF m:modifiers
			( typeParameters[parameters] )?
			t:typeSpec id:IDENT
			{ method = newMethod(toModelString(#id->getText()), #m, #t, #id, parameters); }
			parameterList[method]
			( options { greedy = true; } : throwsClause[method] )?
			( . )*
		)
		{ addMethod(method); }
	;

annotationFieldDef
{
	MethodRef method;
	std::vector<SymbolRef> parameters;
}
	:	#(	ANNOTATION_FIELD_DEF m:modifiers t:typeSpec id:IDENT ( . )* )
		{
			method = newMethod(toModelString(#id->getText()), #m, #t, #id, parameters);
			addMethod(method);
		}
	;

parameterList[const MethodRef& method]
	:	#(PARAMETERS ( parameterDef[method] )* )
	;

parameterDef[const MethodRef& method]
	:	#(PARAMETER_DEF m:modifiers t:typeSpec id:IDENT)
		{ addParameter(method, #m, #t, #id, false); }
	|	#(VARIABLE_PARAMETER_DEF vm:modifiers vt:typeSpec vid:IDENT)
		{ addParameter(method, #vm, #vt, #vid, true); }
	;

throwsClause[const MethodRef& method]
{ QualifiedName name; }
	:	#(	"throws"
			( { name.clear(); } identifier[name] { method->addThrownException(name.toString(true)); } )*
		)
	;

enumConstantDef
	:	#(ENUM_CONSTANT_DEF annotations id:IDENT ( . )* )
		{ addEnumConstant(#id); }
	;
