/*
 * Turns class-file descriptors, syntax-tree type nodes and single source words into TypeSpec
 * values, and prints such values back as Java source. The descriptor readers share
 * parseDescriptor, which moves the caller's position only on success, so parseMethodDescriptor can
 * call it repeatedly along one text. Tree reading is recursive: fromTypeNode hands a
 * TYPE_ARGUMENTS node to readTypeArguments, which comes back to fromTypeNode for the nested types.
 * Kind numbers double as indexes into the keyword and default-value tables, so the enum and both
 * tables must keep the same order.
 */
#include "symbols/TypeSpec.h"

#include "symbols/ModelTokenTypes.h"
#include "symbols/TypeArgument.h"

#include <array>
#include <cctype>
#include <string_view>
#include <vector>

namespace talvor {

namespace {

// Indexed by Kind from Void (0) to None (9), whose text is empty; Reference (10) has no entry and
// must not be looked up here.
constexpr std::array<const char*, 10> kKeywords = {"void", "boolean", "byte", "char",   "short",
                                                   "int",  "float",   "long", "double", ""};

// Indexed by Kind too, but one entry longer so that Reference (10) finds "null"; Void and None
// give empty text.
constexpr std::array<const char*, 11> kDefaultValues = {"",           "false", "0",   "(char)0", "0",   "0",
                                                        "(float)0.0", "0",     "0.0", "",        "null"};

constexpr const char16_t* kArraySuffixText = u"[][][][][][][][]";
constexpr int kArraySuffixPairs = 8;

void readBound(const NodeRef& boundsNode, TypeArgument& argument, bool& stop);

// Reads the arguments of a TYPE_ARGUMENTS node into the first two slots of `type`.
void readTypeArguments(const NodeRef& argumentsNode, TypeSpec& type) {
    // A TypeSpec has two slots, so a third and later argument is ignored.
    int slot = 0;
    for (NodeRef argumentNode = argumentsNode->getFirstChild(); argumentNode && slot < 2;
         argumentNode = argumentNode->getNextSibling(), ++slot) {
        NodeRef child = argumentNode->getFirstChild();
        if (!child)
            return;
        TypeSpec::ArgumentRef argument(new TypeArgument());
        // The still empty argument is stored first and filled afterwards: the type and `argument`
        // point to the same object, so what is written below shows up in the type, and an argument
        // cut short by `stop` stays in its slot.
        if (slot == 0)
            type.setFirstArgument(argument);
        else
            type.setSecondArgument(argument);
        bool stop = false;
        if (child->getType() == ModelTokenTypes::TYPE) {
            argument->type = TypeSpec::fromTypeNode(child, false);
        } else if (child->getType() == ModelTokenTypes::WILDCARD_TYPE) {
            argument->wildcard = String("?");
            if (NodeRef bounds = child->getFirstChild())
                readBound(bounds, *argument, stop);
        } else {
            // A child that is neither a type nor a wildcard is taken as the bounds node itself.
            readBound(child, *argument, stop);
        }
        if (stop)
            return;
    }
}

// For "? extends Number" the caller has set the wildcard, and this adds boundKind "extends" and
// boundType Number. A bounds node without a child keeps its boundKind but sets `stop`, which makes
// the caller leave the remaining arguments unread.
void readBound(const NodeRef& boundsNode, TypeArgument& argument, bool& stop) {
    if (boundsNode->getType() == ModelTokenTypes::TYPE_UPPER_BOUNDS)
        argument.boundKind = String("extends");
    else if (boundsNode->getType() == ModelTokenTypes::TYPE_LOWER_BOUNDS)
        argument.boundKind = String("super");
    NodeRef boundType = boundsNode->getFirstChild();
    if (!boundType) {
        stop = true;
        return;
    }
    if (boundType->getType() == ModelTokenTypes::WILDCARD_TYPE)
        argument.boundWildcard = String("?");
    else
        argument.boundType = TypeSpec::fromTypeNode(boundType, true);
}

// The first TYPE_ARGUMENTS node among `node` and its following siblings.
NodeRef findTypeArguments(NodeRef node) {
    for (; node; node = node->getNextSibling()) {
        if (node->getType() == ModelTokenTypes::TYPE_ARGUMENTS)
            return node;
    }
    return NodeRef();
}

bool isBlank(char c) {
    // std::isspace is undefined for negative values, which the bytes of non-ASCII UTF-8 text have
    // where char is signed.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

// The header only forward-declares TypeArgument, so these members are defined here, where its full
// definition is included.
TypeSpec::TypeSpec() = default;
TypeSpec::TypeSpec(int kind) : kind_(kind) {}
TypeSpec::TypeSpec(const TypeSpec& other) = default;
TypeSpec::TypeSpec(TypeSpec&& other) noexcept = default;
TypeSpec& TypeSpec::operator=(const TypeSpec& other) = default;
TypeSpec& TypeSpec::operator=(TypeSpec&& other) noexcept = default;
TypeSpec::~TypeSpec() = default;

// Copies of this TypeSpec may point to the present pair, so it is replaced and not written to.
// arguments_ must be assigned last, because secondArgument() still reads the old pair; assigning
// earlier would lose the second argument.
void TypeSpec::setFirstArgument(const ArgumentRef& argument) {
    antlr_improved::RefCount<Arguments> made(new Arguments());
    made->first = argument;
    made->second = secondArgument();
    arguments_ = made;
}

void TypeSpec::setSecondArgument(const ArgumentRef& argument) {
    antlr_improved::RefCount<Arguments> made(new Arguments());
    made->first = firstArgument();
    made->second = argument;
    arguments_ = made;
}

// The accessors return references, so the null argument of a type without a pair needs an object
// that outlives the call.
const TypeSpec::ArgumentRef& TypeSpec::noArgument() {
    static const ArgumentRef none;
    return none;
}

TypeSpec TypeSpec::fromNameParts(const QualifiedName& name) {
    TypeSpec type(Reference);
    type.name_ = name;
    return type;
}

// 'L' and '[' give None as well; parseDescriptor handles both itself, so None does not yet mean a
// bad descriptor there.
int TypeSpec::descriptorKind(char16_t letter) {
    switch (letter) {
    case u'B':
        return Byte;
    case u'C':
        return Char;
    case u'D':
        return Double;
    case u'F':
        return Float;
    case u'I':
        return Int;
    case u'J':
        return Long;
    case u'S':
        return Short;
    case u'V':
        return Void;
    case u'Z':
        return Boolean;
    default:
        return None;
    }
}

// The subtraction holds only while the tokens from LITERAL_void to LITERAL_double are consecutive
// and in the order of Kind: LITERAL_void + 5 gives Int (5).
int TypeSpec::primitiveKindOfToken(int tokenType) {
    if (tokenType >= ModelTokenTypes::LITERAL_void && tokenType <= ModelTokenTypes::LITERAL_double)
        return tokenType - ModelTokenTypes::LITERAL_void;
    return None;
}

bool TypeSpec::parseDescriptor(int& position, int end, const String& descriptor, TypeSpec& result) {
    return parseDescriptor(position, end, std::u16string_view(descriptor.value()), result);
}

// Works on the local `at`, so a failure leaves `position` and `result` as they were. For "[[I"
// from position 0 the loop counts two dimensions and stops at 2, 'I' moves `at` to 3, and 3
// becomes the new position.
bool TypeSpec::parseDescriptor(int& position, int end, std::u16string_view text, TypeSpec& result) {
    end = std::min<int>(end, static_cast<int>(text.size()));
    int at = position;
    if (at >= end)
        return false;
    int dimensions = 0;
    while (text[at] == u'[') {
        ++at;
        ++dimensions;
        if (at >= end)
            return false;
    }
    TypeSpec type;
    const int kind = descriptorKind(text[at]);
    if (kind != None) {
        ++at;
        type.kind_ = kind;
    } else {
        if (text[at++] != u'L')
            return false;
        QualifiedName name = QualifiedName::readDescriptorClassName(text, at, end);
        // Reaching the end here means that nothing closes the class name, as in
        // "Ljava/lang/String" without its semicolon.
        if (at >= end)
            return false;
        ++at;
        type.kind_ = Reference;
        type.name_ = std::move(name);
    }
    type.dimensions_ = dimensions;
    result = std::move(type);
    position = at;
    return true;
}

TypeSpec TypeSpec::fromFieldDescriptor(const String& descriptor) {
    return fromFieldDescriptor(std::u16string_view(descriptor.value()));
}

TypeSpec TypeSpec::fromFieldDescriptor(std::u16string_view descriptor) {
    int position = 0;
    TypeSpec type;
    if (!parseDescriptor(position, static_cast<int>(descriptor.size()), descriptor, type))
        return TypeSpec(None);
    return type;
}

bool TypeSpec::parseMethodDescriptor(const String& descriptor, std::vector<TypeSpec>& parameters,
                                     TypeSpec& returnType, bool& beganWithParenthesis) {
    return parseMethodDescriptor(std::u16string_view(descriptor.value()), parameters, returnType,
                                 beganWithParenthesis);
}

// For "(I[J)V" reading starts at 1, appends int and long[], passes ')' at 4 and reads 'V' at 5 as
// the return type; position 6 equals the end, so the result is true. A ')' outside the parameters
// fails.
bool TypeSpec::parseMethodDescriptor(std::u16string_view text, std::vector<TypeSpec>& parameters,
                                     TypeSpec& returnType, bool& beganWithParenthesis) {
    const int end = static_cast<int>(text.size());
    beganWithParenthesis = !text.empty() && text[0] == u'(';
    bool inParameters = beganWithParenthesis;
    int position = inParameters ? 1 : 0;
    while (position < end) {
        if (text[position] == u')') {
            if (!inParameters)
                return false;
            inParameters = false;
            ++position;
            continue;
        }
        TypeSpec type;
        if (!parseDescriptor(position, end, text, type))
            return false;
        if (inParameters) {
            parameters.push_back(std::move(type));
        } else {
            // returnType is already overwritten when trailing text makes the result false, as in
            // "()VI".
            returnType = std::move(type);
            return position == end;
        }
    }
    // Reached when no return type was found: empty text, "()" or an unclosed "(I".
    return false;
}

TypeSpec TypeSpec::fromTypeNode(const NodeRef& node, bool nodeIsType) {
    NodeRef current;
    if (nodeIsType)
        current = node;
    else if (node && node->getType() == ModelTokenTypes::TYPE)
        current = node->getFirstChild();

    // Each array level wraps its element type, so int[][] has two ARRAY_DECLARATOR nodes above int
    // and gives 2.
    int dimensions = 0;
    while (current && current->getType() == ModelTokenTypes::ARRAY_DECLARATOR) {
        ++dimensions;
        current = current->getFirstChild();
    }
    if (!current)
        return TypeSpec(None);

    TypeSpec type;
    NodeRef argumentsNode;
    const int primitive = primitiveKindOfToken(current->getType());
    if (primitive != None) {
        type.kind_ = primitive;
        argumentsNode = findTypeArguments(current);
    } else {
        type.kind_ = Reference;
        // The parts right of the leftmost one, last part first.
        thread_local std::vector<NodeRef> rightParts;
        // The buffer outlives the call and must be emptied first. Nested type arguments run this
        // function again and overwrite both buffers, so name_ has to be complete before
        // readTypeArguments is called below.
        rightParts.clear();
        NodeRef lastPart;
        // The tree leans left: a.b.C is a DOT of (a.b) and C. The walk pushes C, then b, and ends
        // with `current` at a, so reading rightParts backwards gives a, b, C. Type arguments
        // between left and right, as in Outer<K>.Inner, are stepped over.
        while (current->getType() == ModelTokenTypes::DOT) {
            NodeRef left = current->getFirstChild();
            if (!left)
                break;
            NodeRef right = left->getNextSibling();
            if (right && right->getType() == ModelTokenTypes::TYPE_ARGUMENTS)
                right = right->getNextSibling();
            if (right) {
                if (rightParts.empty())
                    lastPart = right;
                rightParts.push_back(right);
            }
            current = left;
        }
        thread_local std::vector<std::string_view> texts;
        texts.clear();
        texts.push_back(current->textView());
        for (auto part = rightParts.rbegin(); part != rightParts.rend(); ++part)
            texts.push_back((*part)->textView());
        type.name_ = QualifiedName::fromSourceParts(texts.data(), texts.size());
        // The arguments belong to the last name part; a name whose last part has none keeps those
        // written after its leftmost part (Outer<K>.Inner).
        if (lastPart) {
            NodeRef next = lastPart->getNextSibling();
            if (next && next->getType() == ModelTokenTypes::TYPE_ARGUMENTS)
                argumentsNode = next;
        }
        // An unqualified name comes this way too: in List<String> lastPart is null and the
        // arguments follow List as a sibling.
        if (!argumentsNode)
            argumentsNode = findTypeArguments(current);
    }
    type.dimensions_ = dimensions;
    if (argumentsNode)
        readTypeArguments(argumentsNode, type);
    return type;
}

TypeSpec TypeSpec::fromString(const String& text) {
    const std::string utf8 = text.toStdString();
    std::size_t begin = 0;
    while (begin < utf8.size() && isBlank(utf8[begin]))
        ++begin;
    std::size_t end = begin;
    while (end < utf8.size() && !isBlank(utf8[end]))
        ++end;
    // Leading blanks are skipped, but a blank after the word fails: " int" gives Int, while "int "
    // stops at 3 of 4 characters and gives None.
    if (end != utf8.size())
        return TypeSpec(None);
    const std::string word = utf8.substr(begin, end - begin);
    for (int kind = Void; kind <= Double; ++kind) {
        if (word == kKeywords[kind])
            return TypeSpec(kind);
    }
    return fromNameParts(QualifiedName(String(word), false));
}

// List<String> and List<Integer> are the same here, int and int[] are not. Two None types match
// whatever their dimensions.
bool TypeSpec::declaresSameType(const TypeSpec& other) const {
    if (kind_ != other.kind_)
        return false;
    if (kind_ == Reference)
        return dimensions_ == other.dimensions_ && name_ == other.name_;
    if (kind_ >= Void && kind_ <= Double)
        return dimensions_ == other.dimensions_;
    return true;
}

String TypeSpec::toSourceString() const {
    String text;
    if (kind_ >= Void && kind_ <= None) {
        text = String(kKeywords[kind_]);
    } else {
        // Type arguments come before the array suffix, as in java.util.Map<K, V>[].
        text = name_.join(u'.') + typeArgumentsText();
    }
    if (dimensions_ > 0)
        text += arraySuffix(dimensions_);
    return text;
}

String TypeSpec::sourceString() const {
    return toSourceString();
}

// The first argument decides: without it the text is empty even if a second one is set.
String TypeSpec::typeArgumentsText() const {
    const ArgumentRef& first = firstArgument();
    if (!first)
        return makeEmptyString();
    String text = String("<") + first->sourceText();
    if (const ArgumentRef& second = secondArgument())
        text += String(", ") + second->sourceText();
    text += String(">");
    return text;
}

String TypeSpec::defaultValueText(int kind) {
    // Other numbers would index outside the table, so they count as None.
    if (kind < Void || kind > Reference)
        kind = None;
    return String(kDefaultValues[kind]);
}

// For 3 the first 6 characters of the constant are enough; for 10 the full 8 pairs are extended by
// two more.
String arraySuffix(int count) {
    if (count <= 0)
        return makeEmptyString();
    const std::u16string full(kArraySuffixText);
    if (count <= kArraySuffixPairs)
        return String(full.substr(0, 2 * static_cast<std::size_t>(count)));
    std::u16string text = full;
    for (int i = kArraySuffixPairs; i < count; ++i)
        text += u"[]";
    return String(text);
}

} // namespace talvor
