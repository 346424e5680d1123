#include "symbols/LocalVariableList.h"

#include <stdexcept>

const LocalVariableList::Entry& LocalVariableList::at(std::int32_t index) const {
    if (index < 0 || index >= size())
        throw std::out_of_range("LocalVariableList::at");
    return entries_[static_cast<std::size_t>(index)];
}

TypeSpec LocalVariableList::typeAt(std::int32_t index) const {
    return TypeSpec::fromFieldDescriptor(at(index).descriptor);
}

String LocalVariableList::entryText(std::int32_t index) const {
    const Entry& entry = at(index);
    String text = typeAt(index).toSourceString();
    if (!entry.name.isNull())
        text += String(" ") + entry.name;
    return text;
}
