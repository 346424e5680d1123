#pragma once

namespace talvor {

// The Java token types by number, from the fixed vocabulary: the names users read in parse
// errors ("an identifier", "';'", "\"public\"") and the constants code uses (IDENT, SEMI,
// LITERAL_public), as the token dump prints them.
class JavaTokenNames {
public:
    // Number of entries: types 0 to count() - 1.
    static int count();
    // The name-table entry of one type; null for any type outside the table, negative ones included.
    static const char* name(int type);
    // The constant of one type ("<0>" and "<2>" for the unused numbers); null outside the table.
    static const char* constantName(int type);
};

} // namespace talvor
