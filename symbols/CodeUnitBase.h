#pragma once

#include "core/Object.h"
#include "core/String.h"

namespace talvor {

class CodeUnit;
class LSymbol;
class SourceFileInfo;

// A source span: {start line, start column, end line, end column}.
struct Extent {
    int startLine = 0;
    int startColumn = 0;
    int endLine = 0;
    int endColumn = 0;

    bool operator==(const Extent&) const = default;
};

// Root of everything that declares or encloses declarations: symbols and statement units.
class CodeUnitBase : public Object {
public:
    CodeUnitBase() = default;
    ~CodeUnitBase() override = default;

    // The package the unit belongs to (a package answers itself). Default: the owner's.
    virtual LSymbol* getPackage() const;
    // The innermost class that is or encloses the unit (a class answers itself). Default: the owner's.
    virtual LSymbol* getClass() const;
    // The name as shown; a null String here.
    virtual String getName() const;
    virtual CodeUnit* getParent() const;
    // The class at the top of the chain of enclosing classes.
    virtual LSymbol* getOutermostClass() const;
    // The owner, or null when the owner is a package.
    virtual CodeUnit* getEnclosingUnit() const;
    // End of getExtent; both 0 without an extent.
    virtual void getExtentEnd(int& line, int& column) const;
    // The declaration's source span, or null.
    virtual const Extent* getExtent() const;
    // The source file that declares the unit: the owner's (a source file answers itself, a class
    // the file it was parsed from).
    virtual SourceFileInfo* getSourceFile() const;

    // Not counted: the owner keeps its members alive through its tables, never the reverse.
    CodeUnit* owner = nullptr;
    // Anonymous and local classes and everything inside them: merged but never published.
    bool unpublished = false;
    // A reader's fresh symbol that nothing else holds: merged into an empty slot it enters the slot
    // itself instead of a copy (a JDK has hundreds of thousands of class-file members).
    bool adoptWhenNew = false;
};

} // namespace talvor
