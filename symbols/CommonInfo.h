#pragma once

#include "core/ArrayBase.h"
#include "symbols/AnnotationRecord.h"
#include "symbols/AnnotationRecords.h"
#include "symbols/JavaModifiers.h"
#include "symbols/LSymbol.h"

#include "symbols/KeptNode.h"
#include "symbols/ModelNode.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace talvor {

// Base of the declaration symbols (fields and variables, methods, classes, type parameters): what
// every declaration has in source or in a class file, and how a re-read declaration is compared
// with and copied into the known one.
class CommonInfo : public LSymbol {
public:
    CommonInfo();
    ~CommonInfo() override;

    const Extent* getExtent() const override;
    const CommonInfo* asCommonInfo() const override { return this; }
    bool isStatic() const override;
    int getLine() const override;
    int getColumn() const override;
    const JavaModifiers& getModifiers() const override;
    // Same kind.
    bool matches(const LSymbol& other) const override;
    // Names, the Deprecated and Synthetic marks and the access-flag masks of the modifiers.
    bool equalsDeclaration(const LSymbol& other) const override;
    void copyFrom(LSymbol& other) override;
    void reset(const String& newName) override;
    LSymbol* newInstance() const override;
    String getModifiersText(int flags) const override;
    String getDisplayName() const override;

    // Replaces the declaring node and links the node back to this symbol.
    void setDeclarationNode(const KeptNode& node);
    const KeptNode& getDeclaringNode() const { return declaringNode; }
    // Appends a declared type parameter (a counted TypeParameterInfo).
    void addTypeParameter(const antlr_improved::RefCount<LSymbol>& parameter);
    std::int32_t typeParameterCount() const {
        return attached_ == nullptr || attached_->typeParameters.isNull() ? 0
                                                                          : attached_->typeParameters.size();
    }
    // The declared type parameters (counted TypeParameterInfo); null until the first.
    const ArrayBase& typeParameters() const;
    // Appends an attribute kept raw (a counted AttributeInfo).
    void addOtherAttribute(const antlr_improved::RefCount<Object>& attribute);
    // The attributes kept raw; null until the first.
    const ArrayBase& otherAttributes() const;
    // Puts the type parameters into the global table once, owned by this symbol, so lookups find them.
    void registerTypeParameters();
    void unregisterTypeParameters();
    // "<T, U>" (and a blank with `trailingBlank`); nothing for no type parameters.
    void appendTypeParametersText(String& text, bool trailingBlank) const;
    // The words of `shown` in display order, each followed by a blank (kinds without a word are
    // skipped); kWithoutAccess and kWithoutAbstract leave those words out.
    static String modifierWordsText(JavaModifiers shown, int flags);
    // Exchanges the symbol's annotation records with `records`.
    void swapAnnotations(std::vector<AnnotationRecord>& records) { annotations.swap(records); }

    // Ordered so that the small fields fill the base's tail and the padding: a JDK has hundreds of
    // thousands of class-file members, each one of these.
    int line = 0;
    int column = 0;
    // UTF-16 units of the declared name as written.
    int nameLength = 0;
    Extent extent;
    AnnotationRecords annotations;
    KeptNode declaringNode;

private:
    // Type parameters and raw attributes, apart from the symbol: most symbols have neither, and
    // a word less lets a kept JDK's members fit smaller allocations.
    struct Attached {
        ArrayBase typeParameters;
        ArrayBase otherAttributes;
    };
    // Null until a type parameter or a raw attribute is added.
    std::unique_ptr<Attached> attached_;

public:
    JavaModifiers modifiers;
    bool typeParametersRegistered = false;
    bool deprecated = false;
    bool synthetic = false;

protected:
    Extent* mutableExtent() override;

private:
    void releaseDeclaringNode();
    Attached& attached();
};

// a is declared before b: a's line is not 0, b's column is not 0 and a's (line, column) is smaller.
bool declaredBefore(const LSymbol& a, const LSymbol& b);

} // namespace talvor
