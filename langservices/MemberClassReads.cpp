/*
 * Walks the InnerClasses records of a class read from a class file and resolves each non-private
 * direct member, for the effect on the symbols alone.
 */
#include "langservices/MemberClassReads.h"

#include "classpath/InnerClassInfo.h"
#include "symbols/ClassInfo.h"
#include "symbols/SymbolsDatabase.h"

namespace talvor {

namespace {

constexpr unsigned kPrivate = 0x0002;

} // namespace

void MemberClassReads::readListed(ClassInfo& cls) {
    if (!cls.fromClassFile || cls.innerClasses.isNull())
        return;
    const String own = cls.qualifiedName.toString(true);
    for (int i = 0; i < cls.innerClasses.size(); ++i) {
        // The table may also list the class itself or more deeply nested ones, so a record counts
        // only when its outer class is this one.
        const auto* record = dynamic_cast<const InnerClassInfo*>(cls.innerClasses.at(i).get());
        // A private one is named by no code outside the class file.
        if (record == nullptr || (record->accessFlags & kPrivate) != 0 || !(record->outerClassName() == own))
            continue;
        const String simple = record->simpleName();
        if (simple.isNull())
            continue;
        if (const SymbolsDatabase::SymbolRef member = findMemberType(cls, simple.value()))
            member->getRealSymbol();
    }
}

} // namespace talvor
