#include "parsers/java/JavaTokenNames.h"

#include <iterator>

namespace talvor {

namespace {

struct Entry {
    const char* constant;
    const char* name;
};

// Written at build time from the vocabulary file, so the names cannot drift from the numbers.
const Entry kEntries[] = {
#include "parsers/java/JavaTokenNames.inc"
};

const Entry* entry(int type) {
    if (type < 0 || type >= JavaTokenNames::count())
        return nullptr;
    return &kEntries[type];
}

} // namespace

int JavaTokenNames::count() {
    return static_cast<int>(std::size(kEntries));
}

const char* JavaTokenNames::name(int type) {
    const Entry* e = entry(type);
    return e ? e->name : nullptr;
}

const char* JavaTokenNames::constantName(int type) {
    const Entry* e = entry(type);
    return e ? e->constant : nullptr;
}

} // namespace talvor
