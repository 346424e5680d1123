#pragma once

namespace talvor {

class ClassInfo;

// A class read from a class file holds its member classes only once they are read themselves.
class MemberClassReads {
public:
    // Reads the member classes the class's InnerClasses records name, so that a member list names
    // them the first time it is asked (ObjectInputStream.GetField). Under a DeferredClassReads the
    // reads are noted for after the lock. The caller holds the database write mutex.
    static void readListed(ClassInfo& cls);
};

} // namespace talvor
