#pragma once

#include <string>

namespace talvor {

class ClassInfo;
class SourceFileInfo;

// Readable form of a parsed Java file's symbols, for the symbol tool and golden tests: package,
// imports, every type with kind, modifier bits, position, extent, type parameters and supertypes,
// its members with positions, extents and declaration texts, its initializer blocks; then the
// local and anonymous classes by binary name; then both error lists. With `withScopes` each body
// is followed by its statement scope tree: every statement with its kind, the blocks with extent
// and depth, and the locals and local classes each scope declares, in declaration order.
class SourceSymbolDump {
public:
    static std::string dump(const SourceFileInfo& file, bool withScopes = false);
    // "class", "interface", "enum" or "annotation" from the kind bits.
    static const char* kindName(const ClassInfo& cls);
};

} // namespace talvor
