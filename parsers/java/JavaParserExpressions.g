// The Java parser's rules, continued from JavaParserStatements.g (the build joins the files into one
// grammar): expressions.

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
	// Kept in the frame as a named class literal is: "boolean.class." before a ";" lists Class's
	// members.
	|	builtInType
		( lb:LBRACK^ { #lb->setType(ARRAY_DECLARATOR); } RBRACK! )*
		DOT^ "class" { addToFrame(currentAST.root); }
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
