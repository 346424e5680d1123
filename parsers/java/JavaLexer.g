// The Java lexer: bytes of one source file in, typed tokens with text, line and column out.
// Token numbers come from the pinned vocabulary (JavaVocabTokenTypes.txt); this grammar may not add
// any: every lexer rule below is named after a token of that vocabulary.
// What it cannot take goes into the parse's error list, never to standard error.

header "pre_include_hpp" {
#include "symbols/ParseError.h"

#include <vector>
}

header "post_include_cpp" {
#include "parsers/java/JavaToken.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace talvor {

namespace {

bool isLineEnd(int c)
{
	return c == '\n' || c == '\r';
}

// The byte classes of the runs the rules below take in one loop (the vocabulary starts at 3); each
// its own type, so that every loop is compiled with its test inline.
constexpr auto isBlank = [](const char* at, const char*) {
	const char c = *at;
	return c == ' ' || c == '\t' || c == '\f' || c == '\n' || c == '\r';
};

constexpr auto isInLineComment = [](const char* at, const char*) {
	const unsigned char c = static_cast<unsigned char>(*at);
	return c >= 3 && c != '\n' && c != '\r';
};

bool isInVocabulary(char c)
{
	return static_cast<unsigned char>(c) >= 3;
}

// What the comment rule's loop takes: up to its "*/", a '*' or '\r' only with two more bytes of
// input after it (its look-ahead), nothing below the vocabulary.
constexpr auto isInBlockComment = [](const char* at, const char* end) {
	const char c = *at;
	if (c == '*' || c == '\r')
		return end - at >= 3 && isInVocabulary(at[1]) && isInVocabulary(at[2]) && (c != '*' || at[1] != '/');
	return isInVocabulary(c);
};

// The runs whose plain bytes are skipped sixteen at a time: comment bodies, most of whose bytes
// only move the column, and blanks, whose spaces do.
enum class PlainSkip { none, blockComment, lineComment, blanks };
template <class InRun>
constexpr PlainSkip kPlainSkip = PlainSkip::none;
template <>
constexpr PlainSkip kPlainSkip<std::remove_cv_t<decltype(isInBlockComment)>> = PlainSkip::blockComment;
template <>
constexpr PlainSkip kPlainSkip<std::remove_cv_t<decltype(isInLineComment)>> = PlainSkip::lineComment;
template <>
constexpr PlainSkip kPlainSkip<std::remove_cv_t<decltype(isBlank)>> = PlainSkip::blanks;

// Moves `at` past the plain bytes of a run of `skip`, each one column: in a comment neither a line
// end, a tab, a byte below the vocabulary nor a byte of a UTF-8 sequence, nor '*' in a block
// comment; among blanks the spaces.
template <PlainSkip skip>
[[gnu::always_inline]] inline void skipPlainBytes(const char*& at, const char* end, int& column)
{
#if defined(__SSE2__)
	const __m128i newline = _mm_set1_epi8('\n');
	const __m128i carriageReturn = _mm_set1_epi8('\r');
	const __m128i tab = _mm_set1_epi8('\t');
	const __m128i star = _mm_set1_epi8('*');
	const __m128i vocabularyStart = _mm_set1_epi8(3);
	const __m128i space = _mm_set1_epi8(' ');
	while (end - at >= 16) {
		const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
		int mask;
		if constexpr (skip == PlainSkip::blanks) {
			mask = ~_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, space)) & 0xFFFF;
		} else {
			// Signed: bytes from 0x80 up compare below 3 too.
			__m128i special = _mm_or_si128(_mm_cmpeq_epi8(bytes, newline), _mm_cmpeq_epi8(bytes, carriageReturn));
			special = _mm_or_si128(special, _mm_cmpeq_epi8(bytes, tab));
			special = _mm_or_si128(special, _mm_cmplt_epi8(bytes, vocabularyStart));
			if constexpr (skip == PlainSkip::blockComment)
				special = _mm_or_si128(special, _mm_cmpeq_epi8(bytes, star));
			mask = _mm_movemask_epi8(special);
		}
		if (mask != 0) {
			const int plain = __builtin_ctz(static_cast<unsigned>(mask));
			at += plain;
			column += plain;
			return;
		}
		at += 16;
		column += 16;
	}
#else
	(void)at;
	(void)end;
	(void)column;
#endif
}

constexpr auto isIdentifierPart = [](const char* at, const char*) {
	const unsigned char c = static_cast<unsigned char>(*at);
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
		c >= 0x80;
};

} // namespace

void JavaLexer::takeSource(ANTLR_USE_NAMESPACE(std)string text)
{
	source_ = ANTLR_USE_NAMESPACE(std)move(text);
	position_ = 0;
	sourceReady();
}

void JavaLexer::loadSource()
{
	// The whole input is taken once: every later look-ahead is an index into it, where the
	// runtime's buffer would cost a stream read and a queue update per byte.
	ANTLR_USE_NAMESPACE(antlr)InputBuffer& input = inputState->getInput();
	for (int c = input.getChar(); c != EOF_CHAR; c = input.getChar())
		source_.push_back(static_cast<char>(c));
	sourceReady();
}

int JavaLexer::lookPastEnd(unsigned int i)
{
	if (sourceLoaded_)
		return EOF_CHAR;
	loadSource();
	return LA(i);
}

void JavaLexer::sourceReady()
{
	sourceLoaded_ = true;
	setTokenObjectFactory(&JavaToken::factory);
	// A UTF-8 byte order mark is not part of the source.
	static const unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};
	if (source_.size() >= 3 && ANTLR_USE_NAMESPACE(std)equal(kByteOrderMark, kByteOrderMark + 3, source_.begin(),
			[](unsigned char mark, char c) { return mark == static_cast<unsigned char>(c); }))
		position_ = 3;
}

void JavaLexer::consume()
{
	const int c = LA(1);
	if (c == EOF_CHAR)
		return; // recovery may ask to consume past the end: nothing to take
	if (inputState->guessing == 0) {
		if (saveConsumedInput)
			text.push_back(static_cast<char>(c)); // the runtime's append() is a string replace
		if (c == '\t') {
			tab();
		} else if (c == '\n') {
			newline();
		} else if (c == '\r') {
			// "\r\n" is one line end: the '\n' counts it.
			if (LA(2) == '\n')
				++inputState->column;
			else
				newline();
		} else if (c < 0x80 || c > 0xBF) {
			++inputState->column; // UTF-8 continuation bytes share the column of their lead byte
		}
	}
	++position_;
}

void JavaLexer::match(int c)
{
	const int la = LA(1);
	if (la != c)
		throw ANTLR_USE_NAMESPACE(antlr)MismatchedCharException(la, c, false, this);
	consume();
}

void JavaLexer::match(const char* s)
{
	for (; *s != '\0'; ++s) {
		const int la = LA(1);
		if (la != *s)
			throw ANTLR_USE_NAMESPACE(antlr)MismatchedCharException(la, *s, false, this);
		consume();
	}
}

void JavaLexer::match(const ANTLR_USE_NAMESPACE(antlr)BitSet& b)
{
	const int la = LA(1);
	if (!b.member(la))
		throw ANTLR_USE_NAMESPACE(antlr)MismatchedCharException(la, b, false, this);
	consume();
}

void JavaLexer::matchRange(int c1, int c2)
{
	const int la = LA(1);
	if (la < c1 || la > c2)
		throw ANTLR_USE_NAMESPACE(antlr)MismatchedCharException(la, c1, c2, false, this);
	consume();
}

void JavaLexer::resetText()
{
	text.clear();
	inputState->tokenStartColumn = inputState->column;
	inputState->tokenStartLine = inputState->line;
}

void JavaLexer::setTokenText(const ANTLR_USE_NAMESPACE(antlr)RefToken& token, ANTLR_USE_NAMESPACE(std)string::size_type begin)
{
	static_cast<JavaToken*>(token.get())->assignText(ANTLR_USE_NAMESPACE(std)string_view(text).substr(begin));
}

ANTLR_USE_NAMESPACE(antlr)RefToken JavaLexer::makeToken(int t)
{
	auto* token = new JavaToken;
	token->CommonToken::setType(t);
	token->CommonToken::setColumn(inputState->tokenStartColumn);
	token->CommonToken::setLine(inputState->tokenStartLine);
	return ANTLR_USE_NAMESPACE(antlr)RefToken(token);
}

unsigned int JavaLexer::mark()
{
	return static_cast<unsigned int>(position_);
}

void JavaLexer::rewind(unsigned int pos)
{
	position_ = pos;
}

void JavaLexer::recoverLiteral(int quote)
{
	// The literal goes on to its closing quote, but never past the end of its line.
	for (;;) {
		const int c = LA(1);
		if (c == EOF_CHAR || isLineEnd(c))
			return;
		consume();
		if (c == quote)
			return;
		if (c == '\\' && LA(1) != EOF_CHAR && !isLineEnd(LA(1)))
			consume();
	}
}

template <class InRun>
void JavaLexer::consumeRun(InRun inRun)
{
	// Blanks, comment bodies, identifiers: matching them byte by byte through their rules was most
	// of the lexer's time. Lines and columns are counted as consume() counts them.
	const char* const begin = source_.data();
	const char* const end = begin + source_.size();
	const char* const start = begin + position_;
	const char* at = start;
	int line = inputState->line;
	int column = inputState->column;
	for (; at != end; ++at) {
		if constexpr (kPlainSkip<InRun> != PlainSkip::none) {
			skipPlainBytes<kPlainSkip<InRun>>(at, end, column);
			if (at == end)
				break;
		}
		const unsigned char c = static_cast<unsigned char>(*at);
		if (!inRun(at, end))
			break;
		if (c == '\t') {
			column = ((column - 1) / tabsize + 1) * tabsize + 1;
		} else if (c == '\n' || (c == '\r' && (at + 1 == end || at[1] != '\n'))) {
			++line;
			column = 1;
		} else if (c < 0x80 || c > 0xBF) {
			++column;
		}
	}
	inputState->line = line;
	inputState->column = column;
	if (saveConsumedInput)
		text.append(start, at);
	position_ = static_cast<ANTLR_USE_NAMESPACE(std)size_t>(at - begin);
}

void JavaLexer::reportError(const ANTLR_USE_NAMESPACE(antlr)RecognitionException& ex)
{
	ANTLR_USE_NAMESPACE(std)string message = ex.getMessage();
	if (dynamic_cast<const ANTLR_USE_NAMESPACE(antlr)NoViableAltForCharException*>(&ex) != nullptr) {
		// The words a Java compiler uses for it; the byte is not taken yet.
		const int c = LA(1);
		char shown[16];
		if (c >= 0x20 && c < 0x7F)
			ANTLR_USE_NAMESPACE(std)snprintf(shown, sizeof shown, "'%c'", c);
		else
			ANTLR_USE_NAMESPACE(std)snprintf(shown, sizeof shown, "'\\u%04X'", c);
		message = ANTLR_USE_NAMESPACE(std)string("illegal character: ") + shown;
	}
	report(message, ex.getLine(), ex.getColumn());
}

void JavaLexer::reportError(const ANTLR_USE_NAMESPACE(std)string& message)
{
	report(message, getLine(), getColumn());
}

void JavaLexer::reportLiteralError(const ANTLR_USE_NAMESPACE(antlr)RecognitionException& ex, const char* unclosed)
{
	if (LA(1) == EOF_CHAR || isLineEnd(LA(1)))
		report(unclosed, ex.getLine(), ex.getColumn());
	else
		reportError(ex);
}

void JavaLexer::reportWarning(const ANTLR_USE_NAMESPACE(std)string& message)
{
	report(message, getLine(), getColumn());
}

void JavaLexer::report(const ANTLR_USE_NAMESPACE(std)string& message, int line, int column)
{
	if (errors_ == nullptr)
		return;
	// A file that is no Java text (UTF-16, binary) would give one per byte: the first few say it.
	if (++errorCount_ > kMaxErrors)
		return;
	errors_->emplace_back(ParseError::makeToken(ANTLR_USE_NAMESPACE(std)string(), line, column),
		errorCount_ == kMaxErrors ? message + " (and more errors of the lexer not listed)" : message);
}

void JavaLexer::skipBadByte()
{
	const int c = LA(1);
	if (c != EOF_CHAR && !isLineEnd(c))
		consume();
}

namespace {

// The generated keyword table as an open hash table on the length and three bytes of the word, with
// the lengths and first bytes that can match: most identifiers are rejected without a lookup.
class KeywordTable {
public:
	template <class Literals>
	explicit KeywordTable(const Literals& literals)
	{
		for (const auto& [word, type] : literals) {
			ANTLR_USE_NAMESPACE(std)size_t slot = slotOf(word.data(), word.size());
			while (slots_[slot].type != 0)
				slot = (slot + 1) % kSlots;
			slots_[slot] = Slot{word, type};
			shortest_ = ANTLR_USE_NAMESPACE(std)min(shortest_, word.size());
			longest_ = ANTLR_USE_NAMESPACE(std)max(longest_, word.size());
			firstBytes_[static_cast<unsigned char>(word[0])] = true;
		}
	}

	int typeOf(const ANTLR_USE_NAMESPACE(std)string& word, int otherwise) const
	{
		if (word.size() < shortest_ || word.size() > longest_ || !firstBytes_[static_cast<unsigned char>(word[0])])
			return otherwise;
		for (ANTLR_USE_NAMESPACE(std)size_t slot = slotOf(word.data(), word.size()); slots_[slot].type != 0;
				slot = (slot + 1) % kSlots) {
			if (slots_[slot].word == word)
				return slots_[slot].type;
		}
		return otherwise;
	}

private:
	static constexpr ANTLR_USE_NAMESPACE(std)size_t kSlots = 512; // the keywords fill about a tenth

	struct Slot {
		ANTLR_USE_NAMESPACE(std)string word;
		int type = 0; // 0: free (token types start at 3)
	};

	static ANTLR_USE_NAMESPACE(std)size_t slotOf(const char* word, ANTLR_USE_NAMESPACE(std)size_t length)
	{
		const auto byte = [&](ANTLR_USE_NAMESPACE(std)size_t at) {
			return static_cast<ANTLR_USE_NAMESPACE(std)size_t>(static_cast<unsigned char>(word[at]));
		};
		return (length * 131 + byte(0) * 31 + byte(length / 2) * 7 + byte(length - 1)) % kSlots;
	}

	Slot slots_[kSlots];
	ANTLR_USE_NAMESPACE(std)size_t shortest_ = ~ANTLR_USE_NAMESPACE(std)size_t{0};
	ANTLR_USE_NAMESPACE(std)size_t longest_ = 0;
	bool firstBytes_[256] = {};
};

} // namespace

int JavaLexer::testLiteralsTable(int ttype) const
{
	static const KeywordTable keywords(literals);
	return keywords.typeOf(text, ttype);
}

bool JavaLexer::isFloatSuffix(const ANTLR_USE_NAMESPACE(antlr)RefToken& suffix)
{
	return suffix && suffix->getText().find_first_of("fF") != ANTLR_USE_NAMESPACE(std)string::npos;
}

} // namespace talvor
}

options {
	language = "Cpp";
	namespace = "talvor";
}

class JavaLexer extends Lexer;

options {
	importVocab = JavaVocab;
	exportVocab = Java;
	k = 4;
	charVocabulary = '\3'..'\377';
	caseSensitive = true;
	caseSensitiveLiterals = true;
	testLiterals = false;
	defaultErrorHandler = true;
}

{
public:
	// Lexes `text` instead of the input the lexer was made with; call before the first token.
	void takeSource(ANTLR_USE_NAMESPACE(std)string text);
	// Final, so that the generated rules call them directly and inline them: the runtime's
	// versions go through a virtual call per byte.
	[[gnu::always_inline]] int LA(unsigned int i) final
	{
		const ANTLR_USE_NAMESPACE(std)size_t at = position_ + i - 1;
		return at < source_.size() ? static_cast<unsigned char>(source_[at]) : lookPastEnd(i);
	}
	int testLiteralsTable(int ttype) const final;
	// Counts every consumed byte: tab stops, UTF-8 characters as one column, every line end.
	void consume() final;
	unsigned int mark() final;
	void rewind(unsigned int pos) final;
	using ANTLR_USE_NAMESPACE(antlr)CharScanner::match;
	void match(int c) final;
	void match(const char* s) final;
	void match(const ANTLR_USE_NAMESPACE(antlr)BitSet& b) final;
	void matchRange(int c1, int c2) final;
	void resetText() final;
	ANTLR_USE_NAMESPACE(antlr)RefToken makeToken(int t) final;
	// The text of a token made by makeToken: the rule's bytes from `begin` on (the build has every
	// rule call this in place of the tool's setText of a substring).
	void setTokenText(const ANTLR_USE_NAMESPACE(antlr)RefToken& token, ANTLR_USE_NAMESPACE(std)string::size_type begin);
	// Where the lexer's complaints go (the parse's errors); without a list they are dropped.
	void setErrorList(ANTLR_USE_NAMESPACE(std)vector<ParseError>* errors) { errors_ = errors; }
	void reportError(const ANTLR_USE_NAMESPACE(antlr)RecognitionException& ex) override;
	void reportError(const ANTLR_USE_NAMESPACE(std)string& message) override;
	void reportWarning(const ANTLR_USE_NAMESPACE(std)string& message) override;

private:
	void loadSource();
	// LA past the bytes taken so far: the source not yet read, or the end of the input.
	int lookPastEnd(unsigned int i);
	void sourceReady();
	void recoverLiteral(int quote);
	void skipBadByte();
	// Takes the bytes from LA(1) on while `inRun` holds, each counted as consume() counts it.
	template <class InRun>
	void consumeRun(InRun inRun);
	static bool isFloatSuffix(const ANTLR_USE_NAMESPACE(antlr)RefToken& suffix);
	void report(const ANTLR_USE_NAMESPACE(std)string& message, int line, int column);
	// A literal's quote missing at its line's end is said as a compiler says it.
	void reportLiteralError(const ANTLR_USE_NAMESPACE(antlr)RecognitionException& ex, const char* unclosed);

	static constexpr int kMaxErrors = 20;
	ANTLR_USE_NAMESPACE(std)vector<ParseError>* errors_ = nullptr;
	int errorCount_ = 0;
	ANTLR_USE_NAMESPACE(std)string source_;
	ANTLR_USE_NAMESPACE(std)size_t position_ = 0;
	bool sourceLoaded_ = false;
}

LPAREN      : '(' ;
RPAREN      : ')' ;
LBRACK      : '[' ;
RBRACK      : ']' ;
LCURLY      : '{' ;
RCURLY      : '}' ;
COLON       : ':' ;
COMMA       : ',' ;
SEMI        : ';' ;
QUESTION    : '?' ;
AT          : '@' ;
BNOT        : '~' ;
ASSIGN      : '=' ;
EQUAL       : "==" ;
LNOT        : '!' ;
NOT_EQUAL   : "!=" ;
DIV         : '/' ;
DIV_ASSIGN  : "/=" ;
PLUS        : '+' ;
PLUS_ASSIGN : "+=" ;
INC         : "++" ;
MINUS       : '-' ;
MINUS_ASSIGN: "-=" ;
DEC         : "--" ;
STAR        : '*' ;
STAR_ASSIGN : "*=" ;
MOD         : '%' ;
MOD_ASSIGN  : "%=" ;
SR          : ">>" ;
SR_ASSIGN   : ">>=" ;
BSR         : ">>>" ;
BSR_ASSIGN  : ">>>=" ;
GE          : ">=" ;
GT          : ">" ;
SL          : "<<" ;
SL_ASSIGN   : "<<=" ;
LE          : "<=" ;
LT_         : '<' ;
BXOR        : '^' ;
BXOR_ASSIGN : "^=" ;
BOR         : '|' ;
BOR_ASSIGN  : "|=" ;
LOR         : "||" ;
BAND        : '&' ;
BAND_ASSIGN : "&=" ;
LAND        : "&&" ;

// Line ends are counted by consume(), so no rule calls newline() for them.
WS
	:	(	' ' { consumeRun(isBlank); }
		|	'\t' { consumeRun(isBlank); }
		|	'\f'
		|	(	options { generateAmbigWarnings = false; }
			:	"\r\n"
			|	'\r'
			|	'\n'
			)
		)+
		{ $setType(ANTLR_USE_NAMESPACE(antlr)Token::SKIP); }
	;

SL_COMMENT
	:	"//"
		(~('\n'|'\r') { consumeRun(isInLineComment); })*
		(	'\n'
		|	'\r' ( options { greedy = true; } : '\n' )?
		|	// A comment that ends the file still ends its line.
			{ if (LA(1) == EOF_CHAR) newline(); }
		)
		{ $setType(ANTLR_USE_NAMESPACE(antlr)Token::SKIP); }
	;

// An unclosed comment takes the rest of the input and reaches the parser as ML_COMMENT.
ML_COMMENT
	:	"/*"
		(	options { generateAmbigWarnings = false; }
		:	{ LA(2) != '/' }? '*'
		|	"\r\n"
		|	'\r'
		|	'\n'
		|	~('*'|'\n'|'\r') { consumeRun(isInBlockComment); }
		)*
		"*/"
		{ $setType(ANTLR_USE_NAMESPACE(antlr)Token::SKIP); }
	;

// Character and string literals end at the end of their line: a missing quote costs only that line.
CHAR_LITERAL
	:	'\'' ( ESC | ~('\''|'\\'|'\n'|'\r') ) '\''
	;
	exception
	catch [ANTLR_USE_NAMESPACE(antlr)RecognitionException& ex] {
		reportLiteralError(ex, "unclosed character literal");
		recoverLiteral('\'');
	}

STRING_LITERAL
	:	'"' ( ESC | ~('"'|'\\'|'\n'|'\r') )* '"'
	;
	exception
	catch [ANTLR_USE_NAMESPACE(antlr)RecognitionException& ex] {
		reportLiteralError(ex, "unclosed string literal");
		recoverLiteral('"');
	}

protected
ESC
	:	'\\'
		(	'n'
		|	'r'
		|	't'
		|	'b'
		|	'f'
		|	'"'
		|	'\''
		|	'\\'
		|	('u')+ HEX_DIGIT HEX_DIGIT HEX_DIGIT HEX_DIGIT
		|	'0'..'3'
			(	options { warnWhenFollowAmbig = false; }
			:	'0'..'7'
				(	options { warnWhenFollowAmbig = false; }
				:	'0'..'7'
				)?
			)?
		|	'4'..'7'
			(	options { warnWhenFollowAmbig = false; }
			:	'0'..'7'
			)?
		)
	;
	exception
	catch [ANTLR_USE_NAMESPACE(antlr)RecognitionException& ex] {
		reportError(ex);
		skipBadByte();
	}

protected
HEX_DIGIT
	:	('0'..'9'|'A'..'F'|'a'..'f')
	;
	exception
	catch [ANTLR_USE_NAMESPACE(antlr)RecognitionException& ex] {
		reportError(ex);
		skipBadByte();
	}

// The identifier's tail is taken in one loop (the same bytes as the rule's loop would match).
IDENT
	options { testLiterals = true; }
	:	('a'..'z'|'A'..'Z'|'_'|'$'|'\200'..'\377')
		{ consumeRun(isIdentifierPart); }
	;

// Numbers, and the '.' and '...' tokens that start like them.
NUM_INT
	{
		bool isDecimal = false;
		ANTLR_USE_NAMESPACE(antlr)RefToken suffix;
	}
	:	'.' { _ttype = DOT; }
		(	{ LA(2) == '.' }? '.' '.' { _ttype = TRIPLE_DOT; }
		|	('0'..'9')+ (EXPONENT)? (f1:FLOAT_SUFFIX { suffix = f1; })?
			{ _ttype = isFloatSuffix(suffix) ? NUM_FLOAT : NUM_DOUBLE; }
		)?
	|	(	'0' { isDecimal = true; }
			(	('x'|'X')
				(	options { warnWhenFollowAmbig = false; }
				:	HEX_DIGIT
				)+
			|	(('0'..'9')+ ('.'|EXPONENT|FLOAT_SUFFIX)) => ('0'..'9')+
			|	('0'..'7')+
			)?
		|	('1'..'9') ('0'..'9')* { isDecimal = true; }
		)
		(	('l'|'L') { _ttype = NUM_LONG; }
		|	{ isDecimal }?
			(	'.' ('0'..'9')* (EXPONENT)? (f2:FLOAT_SUFFIX { suffix = f2; })?
			|	EXPONENT (f3:FLOAT_SUFFIX { suffix = f3; })?
			|	f4:FLOAT_SUFFIX { suffix = f4; }
			)
			{ _ttype = isFloatSuffix(suffix) ? NUM_FLOAT : NUM_DOUBLE; }
		)?
	;
	exception
	catch [ANTLR_USE_NAMESPACE(antlr)RecognitionException& ex] {
		// "0x" without digits: the token ends where the digits should be.
		reportError(ex);
	}

// A missing exponent digit ends the number there rather than skipping text.
protected
EXPONENT
	:	('e'|'E') ('+'|'-')? ('0'..'9')+
	;
	exception
	catch [ANTLR_USE_NAMESPACE(antlr)RecognitionException& ex] {
		reportError(ex);
	}

protected
FLOAT_SUFFIX
	:	'f' | 'F' | 'd' | 'D'
	;
