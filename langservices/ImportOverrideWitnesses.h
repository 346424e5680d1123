#pragma once

#include <map>
#include <string>
#include <vector>

namespace talvor {

class ClassInfo;
class PackageManager;
class SourceFileInfo;

// What overrides tell about the simple class names in a file's method signatures: a method that
// overrides another repeats its parameter types and returns its result type (or a subtype), so where
// the file's method overrides a supertype's, or a project class overrides the file's, the other
// method names the class each simple name stands for (`Document createDocument()` of an interface
// whose implementations return org.w3c.dom.Document). Callers hold the database write mutex.
class ImportOverrideWitnesses {
public:
    ImportOverrideWitnesses(SourceFileInfo& file, PackageManager& manager) : file_(file), manager_(manager) {}

    // The classes the simple `name` stands for in the overriding signatures; empty when none tells.
    const std::vector<ClassInfo*>& of(const std::u16string& name);

private:
    void collect();

    SourceFileInfo& file_;
    PackageManager& manager_;
    bool collected_ = false;
    std::map<std::u16string, std::vector<ClassInfo*>> witnesses_;
};

} // namespace talvor
