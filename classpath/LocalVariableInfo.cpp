/*
 * Stores a local variable's values unchecked, as passed in, and builds its display text from type
 * and name alone.
 */
#include "classpath/LocalVariableInfo.h"

LocalVariableInfo::LocalVariableInfo(std::uint16_t start, std::uint16_t range, const String& variableName,
                                     const TypeSpec& variableType, std::uint16_t variableSlot)
    : startPc(start), length(range), slot(variableSlot), name(variableName), type(variableType) {}

String LocalVariableInfo::toString() const {
    String text = type.toSourceString();
    // A null name adds not even the blank.
    if (!name.isNull())
        text += String(" ") + name;
    return text;
}
