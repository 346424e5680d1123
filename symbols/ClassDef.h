#pragma once

#include "core/ArrayBase.h"
#include "core/RefCount.h"
#include "symbols/CommonInfo.h"
#include "symbols/QualifiedName.h"
#include "symbols/SymbolsTable.h"

#include <vector>

namespace talvor {

class FieldInfo;
class MethodInfo;

// The part of a class that every class has: its supertypes by name and its field and method tables.
class ClassDef : public CommonInfo {
public:
    ClassDef();
    // Members that outlive the class (held by a change set) lose their owner.
    ~ClassDef() override;

    virtual SymbolsTable* getFieldTable();
    virtual SymbolsTable* getMethodTable();

    // Place the member in its table through the merge, with this class as the scope; answer the
    // symbol the table holds afterwards (the known one when the member re-declares it).
    LSymbol* insertField(const SymbolRef& field);
    LSymbol* insertMethod(const SymbolRef& method);
    antlr_improved::RefCount<FieldInfo> addField(const antlr_improved::RefCount<FieldInfo>& field);
    antlr_improved::RefCount<MethodInfo> addMethod(const antlr_improved::RefCount<MethodInfo>& method);

    // New arrays of the members in table order.
    ArrayBase getFieldsArray() const;
    ArrayBase getMethodsArray() const;

    // While one is in place on a thread (its holder has the write lock), each supertype is resolved
    // once: a lookup from a class nested n deep would otherwise resolve the supertypes of its outer
    // classes again for every supertype on the way, some 3^n times. Nests: only the outermost one
    // keeps the results.
    class SupertypeSession {
    public:
        SupertypeSession();
        SupertypeSession(const SupertypeSession&) = delete;
        SupertypeSession& operator=(const SupertypeSession&) = delete;
        ~SupertypeSession();

    private:
        bool outermost_;
    };

    // The superclass resolved from the class's parent (its outer class, or its source file), or
    // empty: no name, an empty last part, a name that does not resolve, or a resolution already
    // running for this class on this thread (cyclic declarations).
    SymbolRef getSuperClass() const;
    // The interface named interfaceNames[index] resolved the same way, or empty.
    SymbolRef getInterface(std::size_t index) const;

    // The parts "java", "lang", "Object": every class's superclass unless told otherwise.
    static const QualifiedName& javaLangObject();

    QualifiedName superclassName;
    std::vector<QualifiedName> interfaceNames;
    SymbolsTable fieldTable;
    SymbolsTable methodTable;

protected:
    // Forgets the members of both tables (they leave the chained table too).
    void clearMemberTables();
    // Members that outlive their table (held by a change set) must not point back at `owner`.
    static void disown(SymbolsTable& table, const CodeUnit* owner);
};

} // namespace talvor
