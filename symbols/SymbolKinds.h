#pragma once

namespace talvor {

// The kind bits of a symbol (LSymbol::getKind) and the kind masks that lookups and member lists
// take, with the access flags that narrow them. One place, so that the bits mean the same to the
// model, the lookups and the language services.
namespace symbolkind {

inline constexpr unsigned kVariable = 1; // a field, a local variable or a parameter
inline constexpr unsigned kMethod = 2;
inline constexpr unsigned kType = 4;
// In a lookup mask: the type sub-kind bits name the types not wanted (4 + 8 + 16: a type that is
// not an interface).
inline constexpr unsigned kInvertSubKinds = 8;
inline constexpr unsigned kInterface = 16;
inline constexpr unsigned kAnnotation = 32;
inline constexpr unsigned kEnum = 64;
inline constexpr unsigned kTypeParameter = 128;
inline constexpr unsigned kSubKinds = kInterface | kAnnotation | kEnum | kTypeParameter;
// Fields and variables, methods and types.
inline constexpr unsigned kAny = kVariable | kMethod | kType;
// Types and their sub-kinds (4 to 128).
inline constexpr unsigned kTypeBits = 0xFCU;
// Every bit but those of variables and methods.
inline constexpr unsigned kBeyondMembers = ~(kVariable | kMethod);

} // namespace symbolkind

// Access flags of lookups and member collections.
namespace lookupflag {

inline constexpr int kStaticOnly = 1; // static members only
// The members of the class of the starting unit (with its supertypes) only, no enclosing units.
inline constexpr int kOwnClassOnly = 4;
inline constexpr int kNoTypes = 8; // with kOwnClassOnly: fields and methods, no member types
// Exactly this value: the static members of a type named directly; the starting unit must be it.
inline constexpr int kTypeNamedDirectly = kStaticOnly | kOwnClassOnly;
inline constexpr int kOwnFieldsAndMethods = kOwnClassOnly | kNoTypes;

} // namespace lookupflag

} // namespace talvor
