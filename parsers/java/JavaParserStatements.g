// The Java parser's rules, continued from JavaParser.g (the build joins the files into one grammar):
// parameters, declarators and initialisers, blocks, statements and switch labels.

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
{ int frameStart = frameMark(); int callEntry = -1; }
	:	( typeArguments )?
		(	"super"! s:LPAREN^ { #s->setType(SUPER_CTOR_CALL); callEntry = frameStart; recordPartial(frameStart, #s); }
		|	"this"! t:LPAREN^ { #t->setType(CTOR_CALL); callEntry = frameStart; recordPartial(frameStart, #t); }
		)
		argList RPAREN! SEMI!
		{ ## = #([EXPR, "EXPR"], ##); }
	;
	exception catch [antlr::RecognitionException& ex] {
		checkStop();
		reportError(ex);
		keepArgumentPartials(currentAST.root, callEntry);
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
	:	{ declarationMayFollow() }? (declarationStart)=> declaration statementEnd
	|	compoundStatement
	|	statement
	|	expression statementEnd
	|	IDENT c:COLON^ { #c->setType(LABELED_STAT); } bodyStatement
	;

// The ";" that ends a statement. One missing where the next token starts a later line (a line
// being typed, the caret on the next) is reported and taken as written: the statement keeps its
// tree and the list goes on, so what follows is parsed as it stands.
protected statementEnd!
	:	SEMI
	;
	exception catch [antlr::RecognitionException& ex] {
		if (inputState->guessing > 0 || !nextTokenStartsLaterLine())
			throw;
		reportError(ex);
	}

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
	|	"break"^ ( IDENT )? statementEnd
	|	"continue"^ ( IDENT )? statementEnd
	|	"return"^ ( expression )? statementEnd
	|	sw:"switch"^ { checkStop(); }
		LPAREN! expression RPAREN!
		lc:LCURLY!
		( casesGroup )*
		rc=closingBrace
		{ setNodeRange(#sw, lc, rc); }
	|	tryBlock
	|	"throw"^ expression statementEnd
	|	"assert"^ expression ( COLON! expression )? statementEnd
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

// A traditional header that breaks after its initialiser keeps the loop: its variables stay declared
// for what the header had parsed ("for (Iterator it = c.iterator(); it.ha"), which the loop's body
// holds as error nodes. The parts are marked in the frame so that only the broken one is kept.
forStatement
{
	int headerMark = -1;
	int partMark = -1;
}
	:	"for"^ LPAREN!
		(	{ forInitMayFollow() }? (forInit ~COLON)=>
			forInit { headerMark = frameMark(); partMark = headerMark; }
			SEMI! forCond { partMark = frameMark(); }
			SEMI! forIter { partMark = frameMark(); }
		|	forEachClause
		)
		RPAREN!
		bodyStatement
	;
	exception catch [antlr::RecognitionException& ex] {
		checkStop();
		if (!keepBrokenForHeader(currentAST, ex, headerMark, partMark))
			throw;
		forStatement_AST = currentAST.root;
	}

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
