#pragma once

#include <string>

class ClassInfo;
class SourceFileInfo;

// Readable form of a parsed Java file's symbols, for the symbol tool and golden tests: package,
// imports, every type with kind, modifier bits, position, extent, type parameters and supertypes,
// its members with positions and declaration texts, then both error lists.
class SourceSymbolDump {
public:
    static std::string dump(const SourceFileInfo& file);
    // "class", "interface", "enum" or "annotation" from the kind bits.
    static const char* kindName(const ClassInfo& cls);
};
