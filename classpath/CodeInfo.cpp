#include "classpath/CodeInfo.h"

CodeInfo::CodeInfo(std::uint16_t stack, std::uint16_t locals, const SharedBytes& code,
                   const ArrayBase& handlers)
    : maxStack(stack), maxLocals(locals), bytecode(code), exceptionTable(handlers),
      otherAttributes(ArrayBase::newStorage()) {}

void CodeInfo::addOtherAttribute(const antlr_improved::RefCount<AttributeInfo>& attribute) {
    otherAttributes.add(ArrayBase::Element(attribute));
}
