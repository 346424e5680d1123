/*
 * Names, as compile-time integers, the token types that tree-reading code compares a node's type
 * with, so that such code needs no other header for them. Being inline constexpr, the constants
 * can serve as case labels and array bounds, and any number of source files can include them
 * without a clash of definitions. The values rise down the list but with gaps, and related tokens
 * are not always neighbours. A value is right only while it equals the vocabulary's number for the
 * same token, so a grammar change that renumbers tokens has to be carried over here.
 */
#pragma once

namespace talvor {

// Token-type numbers of the Java grammar's vocabulary that the symbol model tests when it reads
// syntax trees. parsers/java/ModelTokenTypesCheck.cpp holds each to the generated vocabulary.
namespace ModelTokenTypes {

inline constexpr int MODIFIERS = 5;
inline constexpr int OBJBLOCK = 6;
inline constexpr int CTOR_DEF = 8;
inline constexpr int METHOD_DEF = 9;
inline constexpr int TYPE = 13;
inline constexpr int PACKAGE_DEF = 16;
inline constexpr int ARRAY_DECLARATOR = 17;
inline constexpr int EXTENDS_CLAUSE = 18;
inline constexpr int IMPLEMENTS_CLAUSE = 19;
inline constexpr int LABELED_STAT = 22;
inline constexpr int TYPECAST = 23;
inline constexpr int INDEX_OP = 24;
inline constexpr int METHOD_CALL = 27;
inline constexpr int EXPR = 28;
inline constexpr int SPLIT_ERROR_EXPR = 29;
inline constexpr int IMPORT = 31;
inline constexpr int ELIST = 36;
// These three modifier keywords, 42 to 44, lie apart from the run 92 to 99 below, and so does
// LITERAL_static at 71; a range test over that run alone would miss all four.
inline constexpr int LITERAL_final = 42;
inline constexpr int LITERAL_abstract = 43;
inline constexpr int LITERAL_strictfp = 44;
inline constexpr int SUPER_CTOR_CALL = 45;
inline constexpr int CTOR_CALL = 46;
inline constexpr int STATIC_IMPORT = 48;
inline constexpr int ANNOTATION = 54;
inline constexpr int TYPE_ARGUMENTS = 58;
inline constexpr int TYPE_ARGUMENT = 59;
inline constexpr int WILDCARD_TYPE = 62;
inline constexpr int TYPE_UPPER_BOUNDS = 63;
inline constexpr int TYPE_LOWER_BOUNDS = 64;
inline constexpr int IDENT = 66;
inline constexpr int DOT = 67;
inline constexpr int LITERAL_static = 71;
inline constexpr int QUESTION = 75;
inline constexpr int LITERAL_super = 77;
inline constexpr int LT_ = 78;
inline constexpr int GT = 80;
// From here to LITERAL_double the numbers run from 83 to 91 without a gap, with void among the
// primitive types.
inline constexpr int LITERAL_void = 83;
inline constexpr int LITERAL_boolean = 84;
inline constexpr int LITERAL_byte = 85;
inline constexpr int LITERAL_char = 86;
inline constexpr int LITERAL_short = 87;
inline constexpr int LITERAL_int = 88;
inline constexpr int LITERAL_float = 89;
inline constexpr int LITERAL_long = 90;
inline constexpr int LITERAL_double = 91;
inline constexpr int LITERAL_private = 92;
inline constexpr int LITERAL_public = 93;
inline constexpr int LITERAL_protected = 94;
inline constexpr int LITERAL_transient = 95;
inline constexpr int LITERAL_native = 96;
inline constexpr int LITERAL_threadsafe = 97;
inline constexpr int LITERAL_synchronized = 98;
inline constexpr int LITERAL_volatile = 99;
inline constexpr int ASSIGN = 102;
inline constexpr int LITERAL_class = 105;
inline constexpr int LITERAL_this = 111;
inline constexpr int LITERAL_throws = 112;
inline constexpr int PLUS_ASSIGN = 130;
inline constexpr int LOR = 141;
inline constexpr int LAND = 142;
inline constexpr int BOR = 143;
inline constexpr int BXOR = 144;
inline constexpr int NOT_EQUAL = 145;
inline constexpr int EQUAL = 146;
inline constexpr int LE = 147;
inline constexpr int GE = 148;
inline constexpr int LITERAL_instanceof = 149;
inline constexpr int PLUS = 151;
inline constexpr int LITERAL_new = 159;
inline constexpr int LITERAL_true = 160;
inline constexpr int LITERAL_false = 161;
inline constexpr int LITERAL_null = 162;
// The number, character and string literals run from 163 to 168; true, false and null come just
// before, at 160 to 162.
inline constexpr int NUM_INT = 163;
inline constexpr int CHAR_LITERAL = 164;
inline constexpr int STRING_LITERAL = 165;
inline constexpr int NUM_FLOAT = 166;
inline constexpr int NUM_LONG = 167;
inline constexpr int NUM_DOUBLE = 168;

} // namespace ModelTokenTypes

} // namespace talvor
