#pragma once

#include "core/ArrayBase.h"
#include "core/Object.h"
#include "core/RefCount.h"
#include "symbols/CommonInfo.h"
#include "symbols/LocalVariableList.h"
#include "symbols/MethodCode.h"
#include "symbols/TypeSpec.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace talvor {

class ClassDef;
class DescriptorTypes;
class FieldInfo;

// A method, constructor ("<init>") or initializer block ("<clinit-block>", "<init-block>"; a class
// file's static initializer keeps "<clinit>"), from source or from a class file.
class MethodInfo : public CommonInfo {
public:
    using FieldRef = antlr_improved::RefCount<FieldInfo>;
    using UnitRef = antlr_improved::RefCount<CodeUnit>;

    // A null name with empty text throws the String "uninitialized" failure.
    MethodInfo(const String& methodName, const JavaModifiers& methodModifiers);
    ~MethodInfo() override;

    String toString() const override;
    LSymbol* getPackage() const override;
    unsigned getKind() const override;
    bool isStaticScope() const override;
    // The body when there is one; the position is not examined.
    CodeUnit* findInnermostAt(int line, int column, bool withFields) override;
    // Every named parameter, when the kind mask asks for variables.
    void collectMembers(SymbolsTable& result, SignatureSet& signatures, VisitedUnits& visited, int line,
                        int column, unsigned kinds, int flags, bool ownOnly, int insertMode) override;
    // Another method with the same signature.
    bool matches(const LSymbol& other) const override;
    // Also the result type and each parameter; thrown exceptions, code and body are not compared.
    bool equalsDeclaration(const LSymbol& other) const override;
    // Takes the result type and copies of the parameters (registered); keeps this method's body.
    void copyFrom(LSymbol& other) override;
    void reset(const String& newName) override;
    LSymbol* newInstance() const override;
    // Modifier words, type parameters, then the result type and a blank (not for a constructor).
    String getModifiersText(int flags) const override;
    // "max(int a, int b)"; a constructor shows its class's name.
    String getDisplayName() const override;
    // The display name with the parameters named by `names` where the model names none (the names
    // a class file's method was declared with, found elsewhere); an empty entry names nothing.
    String getDisplayNameNamed(const std::vector<std::string>& names) const;
    // Without kWithoutSemicolon a stub body follows, its lines ended by "\r\n".
    String getDeclarationText(int flags) const override;
    // "max(int, int)".
    virtual String getSignatureText() const;

    // The parameter takes this method as owner; with `registerGlobally` a named parameter also
    // enters the global table.
    void addParameter(const FieldRef& parameter, bool registerGlobally);
    void addNewParameter(const JavaModifiers& parameterModifiers, const String& parameterName,
                         const TypeSpec& type);
    // Adds one unnamed parameter per descriptor parameter and takes the result type. An unreadable
    // descriptor throws a new ClassFileParseException before anything is added. A method without
    // parameters so far keeps them as bare types until a parameter symbol is asked for.
    void setFromDescriptor(const String& descriptor);
    void setFromDescriptor(std::u16string_view descriptor);
    // The same from a descriptor already read (DescriptorTypes::read): its shared parameter types
    // (null for none) and its result type.
    void setDescriptorTypes(const antlr_improved::RefCount<DescriptorTypes>& types, const TypeSpec& result);
    // Replaces the body (the old one is detached and kept alive by the current change set); the
    // method takes the body's extent.
    void setBody(const UnitRef& block);
    void addThrownException(const String& className);
    // The same with the internal name already in UTF-8.
    void addThrownExceptionUtf8(const std::string& className);
    // The same with the internal name as the number of a shared class-file text (InternedPoolText).
    void addThrownExceptionNumber(std::uint32_t className);
    // Internal names ('/' and '$') of the Exceptions attribute, as UTF-8.
    std::vector<std::string> thrownExceptions() const;
    // The class file's Code attribute with the local-variable records it holds.
    void setCodeAttribute(const antlr_improved::RefCount<MethodCode>& code);
    // The Code attribute's local-variable records; null when none.
    const LocalVariableList* codeLocalVariables() const {
        return codeAttribute ? codeAttribute->localVariableList() : nullptr;
    }
    // Forgets the thrown exceptions and the parameters (named ones leave the global table).
    void clearParametersAndExceptions();
    // Lets go of the body: it loses its owner and its chain, and the current change set keeps it
    // alive for the views that may still show it.
    void detachBody();

    bool isConstructor() const;
    // Declared with a variable-arity last parameter ("T... a" in source, ACC_VARARGS in a class
    // file); that parameter's type is the array.
    bool isVariableArity() const { return variableArity_; }
    void setVariableArity(bool variableArity) { variableArity_ = variableArity; }
    int getParameterCount() const;
    // Valid while the method holds the parameter; an index outside throws std::out_of_range.
    const TypeSpec* getParameterType(int index) const;
    FieldRef getParameter(int index) const;
    // "(final int, String)" with `typesOnly`; else "(int a, String b)", unnamed parameters shown
    // as " a1", " a2", ... when `nameTheNameless`.
    void appendParameters(String& text, bool typesOnly, bool nameTheNameless,
                          const std::vector<std::string>* names = nullptr) const;
    String getParametersText() const;
    // The result type's source text and a blank, unless the method is a constructor.
    void appendReturnType(String& text) const;

    // 0 when the names and parameter types are the same; parameter types match when one ends
    // with the other on a '.' boundary ("String" and "java.lang.String").
    static int compareSignature(const MethodInfo& a, const MethodInfo& b);

private:
    // In the tail of the base's fields (see CommonInfo).
    mutable std::atomic<bool> bareParameters_{false};
    bool variableArity_ = false;
    std::uint16_t descriptorTypeCount_ = 0;

public:
    TypeSpec returnType;
    // The parameter symbols: null until the first one, and while the parameters are still the bare
    // types of a descriptor (read them through getParameter).
    ArrayBase parameters;
    antlr_improved::RefCount<MethodCode> codeAttribute;
    UnitRef body;

private:
    // Makes the parameter symbols of a descriptor's bare types, once.
    void makeParameterSymbols() const;
    bool hasBareParameters() const { return bareParameters_.load(std::memory_order_acquire); }

    // The Exceptions attribute's internal names as numbers of shared class-file texts, behind their
    // count; null when none. A JDK's methods name tens of thousands of thrown classes, mostly the
    // same few dozen.
    std::unique_ptr<std::uint32_t[]> thrown_;
    // Unnamed parameters without modifiers, as a class file describes them: a kept JDK has hundreds
    // of thousands, and few are ever asked for as symbols. The types are shared with every method of
    // the same descriptor. Kept once symbols are made, so that the type pointers handed out stay valid.
    antlr_improved::RefCount<DescriptorTypes> descriptorTypes_;
};

} // namespace talvor
