#pragma once

#include "core/String.h"
#include "symbols/CodeUnit.h"

#include <cstdint>

namespace talvor {

class JavaModifiers;

// Every named declaration: packages, classes, methods, fields and variables, source files.
class LSymbol : public CodeUnit {
public:
    enum MergeState : std::uint32_t {
        New = 0,     // built by a reader, not yet merged
        Stale = 1,   // was current when its scope began to be re-read
        Current = 2, // merged
    };

    // Flags of the text operations.
    static constexpr int kWithoutAccess = 1;
    static constexpr int kWithoutAbstract = 2;
    static constexpr int kWithoutSemicolon = 4;

    LSymbol();
    ~LSymbol() override;

    String toString() const override;
    String getName() const override;
    bool isStatic() const override;

    // The symbol that stands for this one (a stub answers the class it stands for).
    virtual SymbolRef getRealSymbol();
    // The symbol `scope` sees in this one's place without reading anything: a stub answers its
    // class once read (else empty); every other symbol answers itself.
    virtual SymbolRef getSymbolSeenFrom(const CodeUnit* scope);
    // Stands for a class whose class file may still be unread.
    virtual bool isPlaceholder() const;
    virtual int getLine() const;
    virtual int getColumn() const;
    virtual const JavaModifiers& getModifiers() const;
    // Whether `other` may take this symbol's place in a table: the same object here.
    virtual bool matches(const LSymbol& other) const;
    // Whether a re-read declaration equals this one; false records a change.
    virtual bool equalsDeclaration(const LSymbol& other) const;
    // Takes over the other symbol's declaration data.
    virtual void copyFrom(LSymbol& other);
    // Back to a fresh, unowned symbol with the given name.
    virtual void reset(const String& newName);
    // A new empty object of the same class.
    virtual LSymbol* newInstance() const;
    // The words printed before the name, each followed by a blank.
    virtual String getModifiersText(int flags) const;
    virtual String getDisplayName() const;
    virtual String getQualifiedDeclarationText(bool withoutQualifier) const;
    virtual String getDeclarationText(int flags) const;

    // First, so that it fills the padding after the base's flags.
    std::uint32_t mergeState = New;
    String name;

protected:
    // The extent that copyFrom and reset may write; null for symbols without one.
    virtual Extent* mutableExtent();
};

// The dotted prefix that qualifies the symbol's name ("p.C."); empty for parameters and locals.
String getQualifierPrefix(const LSymbol& symbol);

} // namespace talvor
