#pragma once

#include "symbols/ClassInfo.h"
#include "symbols/CodeUnit.h"
#include "symbols/ModelNode.h"

#include <map>
#include <string>
#include <vector>

namespace talvor {

class SourceFileInfo;

// What a source file does with the class names it leaves to its imports: the members it reaches
// through each (a static member of the class named, a method or field of a variable declared of
// that type, the constructors it calls), so that of several classes of one name the one that has them is
// chosen; and the unqualified calls that nothing in scope binds (what a deleted static import supplied).
// Callers hold the database write mutex.
class ImportMemberUses {
public:
    // An argument's type as its expression shows it: a primitive kind, or a reference type by the
    // last part of its name ("String" for a string literal); kind none when it does not show.
    struct Argument {
        int kind = 9;
        int dimensions = 0;
        std::u16string name;
        bool null = false;
    };
    // Records the member reached through `node`, the first part of a dotted name.
    void record(SourceFileInfo& file, const NodeRef& node);
    // Records the creation `new Name(...)` whose class name is `node` (an anonymous class's is none:
    // it may implement an interface).
    void recordCreation(SourceFileInfo& file, const NodeRef& node);
    // Whether the file reaches members through the simple class name.
    bool uses(const std::u16string& name) const { return uses_.count(name) != 0; }
    // Whether the class (with its supertypes) has every member the file reaches through the name: a
    // method of the name taking the call's number of arguments, a field or member type of the name, a
    // constructor taking the creation's.
    // True when the class is null (not read) or nothing is reached.
    bool fits(ClassInfo* cls, const std::u16string& name) const;
    // Whether the class's methods and constructors of those uses also take the types of the
    // arguments where the calls show them (literals, variables declared of a type): of two classes that
    // both fit, `print("a")` calls the one whose `print` takes a String. True when the class is null
    // or nothing tells.
    bool takesArguments(ClassInfo* cls, const std::u16string& name) const;
    void clear() {
        uses_.clear();
        forgetClasses();
    }
    // Forgets the class hierarchies met: they hold only while the write mutex is held.
    void forgetClasses() { hierarchies_.clear(); }

    // The declaration of one of `kinds` the name at `node` denotes where it stands; empty outside a
    // class.
    static CodeUnit::SymbolRef lookupAt(SourceFileInfo& file, const NodeRef& node, unsigned kinds);
    // Whether the unqualified call at `node` binds to nothing: no method of the name is in scope,
    // and every class around it has supertypes the index knows (one it does not may declare it).
    static bool callBindsNothing(SourceFileInfo& file, const NodeRef& node);

private:
    struct Use {
        std::u16string member;
        std::vector<Argument> argumentTypes;
        bool call = false;
        // A call's arguments; -1 when unknown.
        int arguments = -1;
        // A creation: a constructor taking the arguments.
        bool creation = false;
    };
    // The class and its supertypes, each once, in the order a search of their members takes.
    const std::vector<ClassInfo::ClassRef>& hierarchyOf(ClassInfo& cls) const;

    std::map<std::u16string, std::vector<Use>> uses_;
    // Resolving a source class's supertypes looks their names up: once per class while the caller
    // holds the write mutex.
    mutable std::map<const ClassInfo*, std::vector<ClassInfo::ClassRef>> hierarchies_;
};

} // namespace talvor
