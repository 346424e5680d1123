#include "langservices/ParameterNames.h"

#include "classpath/AttributeInfo.h"
#include "langservices/TypeNameClass.h"
#include "symbols/ClassInfo.h"
#include "symbols/FieldInfo.h"
#include "symbols/JavaModifiers.h"
#include "symbols/LocalVariableList.h"
#include "symbols/MethodInfo.h"

namespace talvor {

namespace {

// The class-file reader keeps a MethodParameters attribute as its names, each ended by '\n'.
bool fromMethodParameters(const MethodInfo& method, std::vector<std::string>& names) {
    const ArrayBase& attributes = method.otherAttributes();
    for (std::int32_t i = 0; !attributes.isNull() && i < attributes.size(); ++i) {
        const auto* attribute = dynamic_cast<const AttributeInfo*>(attributes.at(i).get());
        if (attribute == nullptr || attribute->name.isNull() ||
            attribute->name.value() != u"MethodParameters")
            continue;
        std::vector<std::string> read;
        std::string_view rest = attribute->bytes();
        for (std::size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
            read.emplace_back(rest.substr(0, end));
            rest.remove_prefix(end + 1);
        }
        // A count other than the descriptor's (a compiler's added parameters) names nothing surely.
        if (read.size() != names.size())
            return false;
        names = std::move(read);
        return true;
    }
    return false;
}

// A parameter's slot: after `this` for an instance method, a long or double taking two.
void fromLocalVariables(const MethodInfo& method, std::vector<std::string>& names) {
    const LocalVariableList* locals = method.codeLocalVariables();
    if (locals == nullptr)
        return;
    int slot = method.modifiers.test(JavaModifiers::Static) ? 0 : 1;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const TypeSpec* type = method.getParameterType(static_cast<int>(i));
        for (std::int32_t k = 0; k < locals->size(); ++k) {
            const LocalVariableList::Entry entry = locals->at(k);
            // Only a record that starts with the code holds the parameter; a later one may be a
            // local reusing the slot.
            if (entry.slot == slot && entry.startPc == 0 && !entry.name.isNull()) {
                names[i] = utf8OrEmpty(entry.name);
                break;
            }
        }
        const bool wide = type != nullptr && type->dimensions() == 0 &&
                          (type->kind() == TypeSpec::Long || type->kind() == TypeSpec::Double);
        slot += wide ? 2 : 1;
    }
}

} // namespace

std::vector<std::string> ParameterNames::declared(MethodInfo& method) {
    std::vector<std::string> names(static_cast<std::size_t>(method.getParameterCount()));
    const ClassInfo* cls = classOfSymbol(method.getClass());
    if (cls == nullptr || !cls->fromClassFile) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            const MethodInfo::FieldRef parameter = method.getParameter(static_cast<int>(i));
            if (parameter && !parameter->name.isNull())
                names[i] = utf8OrEmpty(parameter->name);
        }
        return names;
    }
    if (!fromMethodParameters(method, names))
        fromLocalVariables(method, names);
    return names;
}

} // namespace talvor
