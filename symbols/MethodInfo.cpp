/*
 * Holds a method's signature, body and thrown exceptions, and gives its texts and comparisons.
 * Parameters exist in two forms, with bareParameters_ telling which one counts: types shared from
 * a descriptor, or parameter symbols, made from those types the first time a symbol is needed.
 * Counting, reading types and printing work on either form without converting it. setBody and
 * detachBody keep the body's local tables in step with the global symbol table, so a body must be
 * changed through them. Clearing the parameters also clears the thrown exceptions.
 */
#include "symbols/MethodInfo.h"

#include "core/Throwable.h"
#include "symbols/AccessFlagText.h"
#include "symbols/DeltaSlot.h"
#include "symbols/DescriptorTypes.h"
#include "symbols/FieldInfo.h"
#include "symbols/InternedPoolText.h"
#include "symbols/JavaStatementBlock.h"
#include "symbols/SymbolsTable.h"
#include "symbols/VisitedUnits.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace talvor {

namespace {

const std::u16string kConstructorName = u"<init>";

// "java.lang.String" ends with "String" on a name boundary; "MyString" does not.
bool endsOnDotBoundary(const std::u16string& a, const std::u16string& b) {
    // The dot put before both names makes a whole-name match count as well: ".java.lang.String"
    // ends with ".String", ".MyString" does not.
    const std::u16string dottedA = u"." + a;
    const std::u16string dottedB = u"." + b;
    const auto endsWith = [](const std::u16string& text, const std::u16string& tail) {
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    };
    return endsWith(dottedA, dottedB) || endsWith(dottedB, dottedA);
}

} // namespace

MethodInfo::MethodInfo(const String& methodName, const JavaModifiers& methodModifiers) {
    modifiers = methodModifiers;
    name = methodName;
}

MethodInfo::~MethodInfo() {
    try {
        // Parameters registered in the global table must leave it before the method goes away.
        clearParametersAndExceptions();
    } catch (...) {
        // A destructor must not throw; a parameter that cannot be named is not in the table.
    }
}

String MethodInfo::toString() const {
    String text(accessFlagsToText(modifiers.toAccessFlags(), AccessFlagTarget::Method));
    if (text.length() > 0)
        text += String(" ");
    text += returnType.toSourceString();
    text += String(" ");
    text += getDisplayName();
    return text;
}

LSymbol* MethodInfo::getPackage() const {
    return owner != nullptr ? owner->getPackage() : nullptr;
}

unsigned MethodInfo::getKind() const {
    // The method bit of the kind mask, which collectVisibleMembers and getQualifierPrefix test.
    return 2;
}

bool MethodInfo::isStaticScope() const {
    return getModifiers().test(JavaModifiers::Static);
}

// The position is not looked at: the answer is the body, or null for a method without one, and
// searching inside it is left to the caller.
CodeUnit* MethodInfo::findInnermostAt(int, int, bool) {
    return body.get();
}

void MethodInfo::collectMembers(SymbolsTable& result, SignatureSet&, VisitedUnits& visited, int, int,
                                unsigned kinds, int, bool, int insertMode) {
    // Bare descriptor parameters have no names to offer.
    if (!visited.enter(this) || (kinds & 1U) == 0 || hasBareParameters())
        return;
    for (int i = 0; i < getParameterCount(); ++i) {
        const FieldRef parameter = getParameter(i);
        if (parameter && !parameter->name.isNull() && parameter->name.length() > 0)
            result.insert(SymbolRef(parameter), insertMode);
    }
}

// Return type and modifiers play no part, so a re-read method with a new return type still matches
// the old one; equalsDeclaration then reports the change.
bool MethodInfo::matches(const LSymbol& other) const {
    const auto* method = dynamic_cast<const MethodInfo*>(&other);
    return method != nullptr && compareSignature(*this, *method) == 0;
}

bool MethodInfo::equalsDeclaration(const LSymbol& other) const {
    // The reference cast throws std::bad_cast when the other symbol is no method, so callers
    // establish that first, for instance through matches.
    const auto& method = dynamic_cast<const MethodInfo&>(other);
    if (!CommonInfo::equalsDeclaration(other))
        return false;
    if (!returnType.declaresSameType(method.returnType) || variableArity_ != method.variableArity_)
        return false;
    // Equal counts are required before the loops below index both sides with the same i.
    const int count = getParameterCount();
    if (count != method.getParameterCount())
        return false;
    if (hasBareParameters() && method.hasBareParameters()) {
        // Unnamed and without modifiers on both sides: only the types can differ.
        if (descriptorTypes_ == method.descriptorTypes_)
            return true;
        for (int i = 0; i < count; ++i) {
            if (!descriptorTypes_->parameters()[i].declaresSameType(method.descriptorTypes_->parameters()[i]))
                return false;
        }
        return true;
    }
    // Reached when at least one side has symbols; getParameter then makes them for a side that is
    // still bare. Thrown exceptions and the body are not compared.
    for (int i = 0; i < count; ++i) {
        if (!getParameter(i)->equalsDeclaration(*method.getParameter(i)))
            return false;
    }
    return true;
}

void MethodInfo::copyFrom(LSymbol& other) {
    auto& method = dynamic_cast<MethodInfo&>(other);
    CommonInfo::copyFrom(other);
    returnType = method.returnType;
    variableArity_ = method.variableArity_;
    // This also drops the thrown exceptions held here, so a source without any leaves none. The
    // code attribute is not touched by it.
    clearParametersAndExceptions();
    if (method.hasBareParameters()) {
        // The bare types are shared, not copied. The flag is set last, so that whoever sees it
        // finds the types and the count in place.
        descriptorTypes_ = method.descriptorTypes_;
        descriptorTypeCount_ = method.descriptorTypeCount_;
        bareParameters_.store(true, std::memory_order_release);
    }
    // Skipped when the bare form was just taken over. Otherwise each parameter is copied into a
    // new symbol, because a parameter has one owner and the other method keeps its own.
    for (int i = 0; !hasBareParameters() && i < method.getParameterCount(); ++i) {
        FieldRef copy(new FieldInfo(makeEmptyString(), JavaModifiers(), TypeSpec(TypeSpec::None)));
        copy->copyFrom(*method.getParameter(i));
        addParameter(copy, true);
    }
    // A class-file re-read brings the new records; a method from source has no Code attribute and
    // leaves the one held here.
    if (method.thrown_) {
        // Element 0 holds the count, so two exceptions take three elements.
        thrown_ = std::make_unique<std::uint32_t[]>(method.thrown_[0] + 1);
        std::copy_n(method.thrown_.get(), method.thrown_[0] + 1, thrown_.get());
    }
    if (method.codeAttribute)
        codeAttribute = method.codeAttribute;
}

// Unlike copyFrom, this also lets go of the code attribute and the body, so nothing of the former
// declaration stays.
void MethodInfo::reset(const String& newName) {
    CommonInfo::reset(newName);
    returnType = TypeSpec(TypeSpec::None);
    variableArity_ = false;
    clearParametersAndExceptions();
    codeAttribute.reset();
    detachBody();
}

LSymbol* MethodInfo::newInstance() const {
    return new MethodInfo(makeEmptyString(), JavaModifiers());
}

// The return type is treated as the last word before the name, which lets texts that start with
// the modifiers put a qualifier between type and name. A constructor gets no return type.
String MethodInfo::getModifiersText(int flags) const {
    String text = CommonInfo::getModifiersText(flags);
    appendTypeParametersText(text, true);
    appendReturnType(text);
    return text;
}

String MethodInfo::getDisplayName() const {
    String text = name;
    if (isConstructor()) {
        // A constructor is shown under its class's name: "<init>" in Box becomes "Box()". Without
        // a named owner it stays "<init>".
        if (const auto* enclosing = dynamic_cast<const LSymbol*>(owner))
            text = enclosing->name;
    }
    appendParameters(text, false, false);
    return text;
}

// As getDisplayName, but parameters without a name of their own take the one at the same index in
// `names`; a list that is too short or has empty entries leaves the rest unnamed.
String MethodInfo::getDisplayNameNamed(const std::vector<std::string>& names) const {
    String text = name;
    if (isConstructor()) {
        if (const auto* enclosing = dynamic_cast<const LSymbol*>(owner))
            text = enclosing->name;
    }
    appendParameters(text, false, false, &names);
    return text;
}

String MethodInfo::getDeclarationText(int flags) const {
    String text = getModifiersText(flags);
    String head = name;
    if (isConstructor()) {
        if (const auto* enclosing = dynamic_cast<const LSymbol*>(owner))
            head = enclosing->name;
    }
    text += head;
    // Nameless parameters get made-up names here, since the text has the form of a complete
    // method.
    appendParameters(text, false, true);
    if ((flags & kWithoutSemicolon) != 0)
        return text;
    text += String("\r\n{\r\n");
    // A method returning plain void gets empty braces; others get a return statement with a
    // default value, so that the body has a result.
    if (!(returnType.kind() == TypeSpec::Void && returnType.dimensions() == 0)) {
        text += String("return ");
        text += TypeSpec::defaultValueText(returnType.kind());
        text += String(";\r\n");
    }
    text += String("}");
    return text;
}

// Keeps the raw name, so a constructor starts with "<init>" here, and leaves parameter names out.
String MethodInfo::getSignatureText() const {
    String text = name;
    appendParameters(text, true, false);
    return text;
}

void MethodInfo::addParameter(const FieldRef& parameter, bool registerGlobally) {
    if (!parameter)
        throw new Exception(String("MethodInfo::addParameter: empty parameter"));
    // Bare types must become symbols before anything is appended: a later conversion would replace
    // the whole list and lose this parameter.
    makeParameterSymbols();
    parameter->owner = this;
    if (parameters.isNull())
        parameters = ArrayBase::withSize(0);
    parameters.add(antlr_improved::RefCount<Object>(parameter));
    // The table is entered only after the owner is set, and a parameter with a null name is not
    // entered at all.
    if (registerGlobally && !parameter->name.isNull())
        SymbolsTable::global().add(SymbolsTable::SymbolRef(parameter));
}

void MethodInfo::addNewParameter(const JavaModifiers& parameterModifiers, const String& parameterName,
                                 const TypeSpec& type) {
    // Not entered in the global table; a caller that wants that uses addParameter directly.
    addParameter(FieldRef(new FieldInfo(parameterName, parameterModifiers, type)), false);
}

void MethodInfo::setFromDescriptor(const String& descriptor) {
    setFromDescriptor(std::u16string_view(descriptor.value()));
}

void MethodInfo::setFromDescriptor(std::u16string_view descriptor) {
    antlr_improved::RefCount<DescriptorTypes> types;
    TypeSpec result;
    // Everything is read into locals first, so an unreadable descriptor leaves the method
    // unchanged. "(IJ)V" gives the types int and long and the result void.
    if (!DescriptorTypes::read(descriptor, types, result))
        throw new ClassFileParseException(String("Unreadable method descriptor: ") +
                                          String(std::u16string(descriptor)));
    setDescriptorTypes(types, result);
}

void MethodInfo::setDescriptorTypes(const antlr_improved::RefCount<DescriptorTypes>& types,
                                    const TypeSpec& result) {
    // Without parameters so far the types object is shared as it is. If there are some already,
    // the types are appended after them as unnamed symbols. Null types change only the return
    // type.
    if (types && getParameterCount() == 0) {
        descriptorTypes_ = types;
        descriptorTypeCount_ = types->parameterCount();
        bareParameters_.store(true, std::memory_order_release);
    } else if (types) {
        for (std::uint16_t i = 0; i < types->parameterCount(); ++i)
            addNewParameter(JavaModifiers(), NullString, types->parameters()[i]);
    }
    returnType = result;
}

void MethodInfo::detachBody() {
    if (!body)
        return;
    // The local reference keeps the old tree alive while its tables are being unchained.
    UnitRef old = std::move(body);
    body.reset();
    // A statement tree's locals sit in the global table through every nested scope: all leave it.
    // A statement tree unchains its own tables: asking for one would make the tables it lacks.
    if (auto* statements = dynamic_cast<JavaStatementBlock*>(old.get()))
        statements->detachRootScope();
    else
        old->getLocalTable().setChained(nullptr);
    // The owner is cleared only if it is still this method; a block that belongs to another unit
    // keeps its owner.
    if (old->owner == this)
        old->owner = nullptr;
    // Views may still show the old block: the change set keeps it alive until they let go.
    DeltaSlot::global().recordDetachedBlock(antlr_improved::RefCount<Object>(old));
}

void MethodInfo::setBody(const UnitRef& block) {
    if (!block)
        throw new Exception(String("MethodInfo::setBody: empty block"));
    // Setting the current body again changes nothing; without this test it would be detached and
    // recorded as dropped.
    if (block == body)
        return;
    // The old locals leave the global table before the new tree is attached.
    detachBody();
    body = block;
    if (auto* statements = dynamic_cast<JavaStatementBlock*>(block.get()))
        statements->makeRootScope();
    else
        block->getLocalTable().setChained(&SymbolsTable::global());
    // Has to follow makeRootScope, which takes the block's owner away.
    block->owner = this;
    const Extent* blockExtent = block->getExtent();
    // The method's extent is that of its body, or zero when the block has none.
    extent = blockExtent != nullptr ? *blockExtent : Extent{};
    // The mark is only ever passed on, so a block that is already unpublished stays so under a
    // published method.
    if (unpublished)
        block->unpublished = true;
}

void MethodInfo::addThrownException(const String& className) {
    addThrownExceptionNumber(InternedPoolText::idOf(className.value()));
}

void MethodInfo::addThrownExceptionUtf8(const std::string& className) {
    addThrownException(String(className));
}

// The array is rebuilt one element longer on each call, with the count in front: [1, a] becomes
// [2, a, b], where count is 1, three elements are allocated and b goes to index 2.
void MethodInfo::addThrownExceptionNumber(std::uint32_t className) {
    const std::uint32_t count = thrown_ ? thrown_[0] : 0;
    auto grown = std::make_unique<std::uint32_t[]>(count + 2);
    if (count != 0)
        std::copy_n(thrown_.get() + 1, count, grown.get() + 1);
    grown[0] = count + 1;
    grown[count + 1] = className;
    thrown_ = std::move(grown);
}

std::vector<std::string> MethodInfo::thrownExceptions() const {
    std::vector<std::string> names;
    if (!thrown_)
        return names;
    names.reserve(thrown_[0]);
    // Names start at index 1, behind the count, so the last index equals the count.
    for (std::uint32_t i = 1; i <= thrown_[0]; ++i)
        names.push_back(InternedPoolText::textOf(thrown_[i]).toStdString());
    return names;
}

void MethodInfo::setCodeAttribute(const antlr_improved::RefCount<MethodCode>& code) {
    codeAttribute = code;
}

void MethodInfo::clearParametersAndExceptions() {
    thrown_.reset();
    // Only parameter symbols are in the global table: a class-file method dropped by a reading
    // thread, which holds no lock, has none and must not look at the table.
    SymbolsTable& global = SymbolsTable::global();
    if (!parameters.isNull() && !global.empty()) {
        for (int i = parameters.size() - 1; i >= 0; --i) {
            SymbolsTable::SymbolRef parameter(parameters.at(i));
            // Parameters with a null name were never entered, so there is nothing to take out.
            if (parameter && !parameter->name.isNull())
                global.removeSymbol(parameter);
        }
    }
    parameters = ArrayBase();
    descriptorTypes_.reset();
    descriptorTypeCount_ = 0;
    bareParameters_.store(false, std::memory_order_release);
}

// Turns the bare types into unnamed parameter symbols, once. It is const because readers trigger
// it, and it leaves the global table alone.
void MethodInfo::makeParameterSymbols() const {
    if (!hasBareParameters())
        return;
    // Readers may ask at once; one makes the symbols, the others wait for them.
    static std::mutex making;
    // One mutex serves all methods, so none has to be stored in each object.
    std::lock_guard<std::mutex> holder(making);
    // Another thread may have finished while this one waited. Relaxed order is enough, as the
    // mutex already orders the two.
    if (!bareParameters_.load(std::memory_order_relaxed))
        return;
    auto* self = const_cast<MethodInfo*>(this);
    ArrayBase made = ArrayBase::withSize(0);
    for (std::uint16_t i = 0; i < descriptorTypeCount_; ++i) {
        FieldRef parameter(new FieldInfo(NullString, JavaModifiers(), descriptorTypes_->parameters()[i]));
        parameter->owner = self;
        made.add(antlr_improved::RefCount<Object>(parameter));
    }
    // The finished list is stored before the flag is cleared, so a reader that sees the flag down
    // finds all symbols. descriptorTypes_ stays set, because a thread that saw the flag up may
    // still be reading from it, and pointers from getParameterType still lead there.
    self->parameters = made;
    bareParameters_.store(false, std::memory_order_release);
}

bool MethodInfo::isConstructor() const {
    return !name.isNull() && name.value() == kConstructorName;
}

int MethodInfo::getParameterCount() const {
    if (hasBareParameters())
        return descriptorTypeCount_;
    return parameters.isNull() ? 0 : parameters.size();
}

// Asking for a symbol ends the bare form for good; getParameterType is the way to look at a type
// without that.
MethodInfo::FieldRef MethodInfo::getParameter(int index) const {
    makeParameterSymbols();
    if (parameters.isNull())
        throw std::out_of_range("MethodInfo: no parameters");
    return FieldRef(parameters.at(index));
}

const TypeSpec* MethodInfo::getParameterType(int index) const {
    if (hasBareParameters()) {
        if (index < 0 || index >= descriptorTypeCount_)
            throw std::out_of_range("MethodInfo: parameter index");
        return &descriptorTypes_->parameters()[index];
    }
    // The temporary reference ends here, but the parameter list still holds the symbol, so the
    // pointer stays valid until the parameters are cleared.
    return &getParameter(index)->type;
}

void MethodInfo::appendParameters(String& text, bool typesOnly, bool nameTheNameless,
                                  const std::vector<std::string>* names) const {
    std::u16string out = text.value();
    out += u'(';
    const int count = getParameterCount();
    const bool bare = hasBareParameters();
    for (int i = 0; i < count; ++i) {
        // A bare type is shown as the unnamed parameter symbol it stands for would show it.
        const FieldRef parameter =
            bare ? FieldRef(new FieldInfo(NullString, JavaModifiers(), *getParameterType(i)))
                 : getParameter(i);
        if (bare)
            parameter->owner = const_cast<MethodInfo*>(this);
        if (i > 0)
            out += u", ";
        if (typesOnly) {
            std::u16string words = parameter->getModifiersText(0).value();
            // The modifier words each end with a blank, which would otherwise stand before the
            // comma or the closing parenthesis.
            if (!words.empty() && words.back() == u' ')
                words.pop_back();
            out += words;
        } else {
            out += parameter->getDeclarationText(kWithoutSemicolon).value();
            const auto index = static_cast<std::size_t>(i);
            // A supplied name comes first, then the made-up one, numbered from 1. With names {"x",
            // ""} and two nameless int parameters the result is "(int x, int)", or "(int x, int
            // a2)" if nameTheNameless is set. An empty but non-null name gets no made-up one.
            if ((parameter->name.isNull() || parameter->name.length() == 0) && names != nullptr &&
                index < names->size() && !(*names)[index].empty())
                out += u" " + String((*names)[index]).value();
            else if (parameter->name.isNull() && nameTheNameless)
                out += u" a" + String(stringFromInt(i + 1)).value();
        }
    }
    out += u')';
    text = String(std::move(out));
}

String MethodInfo::getParametersText() const {
    String text = makeEmptyString();
    appendParameters(text, true, false);
    return text;
}

void MethodInfo::appendReturnType(String& text) const {
    if (isConstructor())
        return;
    text += returnType.toSourceString();
    text += String(" ");
}

// Orders by name, then parameter count, then the source text of each type. Zero means that the
// signatures can stand for the same method, not that they are spelled alike: "List" agrees with
// "java.util.List" and with "java.awt.List", though those two differ from each other.
int MethodInfo::compareSignature(const MethodInfo& a, const MethodInfo& b) {
    const int byName = a.name.compareTo(b.name);
    if (byName != 0)
        return byName;
    const int n = a.getParameterCount();
    const int m = b.getParameterCount();
    if (n != m)
        return n - m;
    for (int i = 0; i < n; ++i) {
        const String s = a.getParameterType(i)->toSourceString();
        const String t = b.getParameterType(i)->toSourceString();
        const int order = s.compareTo(t);
        if (order == 0)
            continue;
        // Two different simple names cannot be forms of one type, so their order is final.
        if (s.indexOf(u'.') < 0 && t.indexOf(u'.') < 0)
            return order;
        // One side may be written qualified and the other not: "String" and "java.lang.String"
        // pass and the next parameter is compared, while "java.util.List" and "java.awt.List" end
        // the comparison.
        if (!endsOnDotBoundary(s.value(), t.value()))
            return order;
    }
    return 0;
}

} // namespace talvor
