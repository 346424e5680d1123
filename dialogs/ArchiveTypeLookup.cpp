/*
 * Builds an index of Java classes from class files and answers type and package queries from it. A
 * folder's files and an archive's entries go through the same parsing step, which stores each
 * class in a map under its dotted name. The queries read only this map, so they find nothing until
 * something has been added. Several sources can be added one after another; the classes and the
 * count of failures add up.
 */
#include "dialogs/ArchiveTypeLookup.h"

#include "classpath/ClassFileReader.h"
#include "classpath/JarReader.h"
#include "core/FileUtils.h"
#include "core/Throwable.h"
#include "dialogs/JavaNames.h"
#include "platform/SingleLock.h"
#include "symbols/SymbolKinds.h"
#include "symbols/SymbolsLockState.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string_view>

namespace talvor {

void ArchiveTypeLookup::readClass(std::istream& in) {
    antlr_improved::RefCount<ClassInfo> cls;
    try {
        parseClassFile(in, cls);
    } catch (Throwable* failure) {
        // The failure is caught as a pointer, so it has to be released here.
        deleteObject(failure);
        ++failed_;
        return;
    }
    // Parsing can also end without a failure and still leave no class, which counts as failed too.
    if (!cls) {
        ++failed_;
        return;
    }
    std::string name = utf8OrEmpty(cls->qualifiedName.toString(false));
    // Class files write names with slashes: "java/util/Map$Entry" gets the key
    // "java.util.Map$Entry". The "$" of a nested class stays.
    std::replace(name.begin(), name.end(), '/', '.');
    // A name read again replaces the earlier class, so the source added last wins and classCount()
    // counts the name once.
    classes_[name] = cls;
}

bool ArchiveTypeLookup::add(const std::string& path, std::string* error) {
    // Held until the method returns, file reading included, so a large archive keeps other users
    // of this mutex waiting.
    platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
    std::error_code failure;
    if (std::filesystem::is_directory(path, failure)) {
        std::vector<std::string> files;
        for (std::filesystem::recursive_directory_iterator it(path, failure), end; !failure && it != end;
             it.increment(failure)) {
            if (it->is_regular_file(failure) && it->path().extension() == ".class")
                files.push_back(it->path().string());
        }
        // The order of a directory walk is unspecified; sorting settles which file wins when two
        // hold the same class, namely the later path.
        std::sort(files.begin(), files.end());
        for (const std::string& file : files) {
            std::string bytes;
            if (!readRegularFile(file, bytes, nullptr)) {
                ++failed_;
                continue;
            }
            std::istringstream in(std::move(bytes));
            readClass(in);
        }
        return true;
    }
    if (!std::filesystem::is_regular_file(path, failure)) {
        if (error != nullptr)
            *error = "cannot read " + path + ": no archive or class folder";
        return false;
    }
    JarReader reader{String(path)};
    if (!reader.open()) {
        if (error != nullptr)
            *error = "cannot open the archive " + path;
        return false;
    }
    for (; (reader.getStatus() & JarReader::noCurrentEntry) == 0; reader.goToNextEntry()) {
        if (!std::string_view(reader.getCurrentEntryNameBytes()).ends_with(".class"))
            continue;
        // This counts entries whose stream could not be read; classes that fail to parse are
        // counted in readClass.
        if (!reader.readCurrentEntryStream([&](std::istream& in) { readClass(in); }))
            ++failed_;
    }
    reader.close();
    return true;
}

antlr_improved::RefCount<ClassInfo> ArchiveTypeLookup::findClass(const std::string& qualifiedName) {
    const auto found = classes_.find(qualifiedName);
    return found == classes_.end() ? antlr_improved::RefCount<ClassInfo>() : found->second;
}

std::vector<std::string> ArchiveTypeLookup::packageNames() {
    std::vector<std::string> names;
    for (const auto& [name, cls] : classes_) {
        const std::string package = JavaNames::packagePart(name);
        if (std::find(names.begin(), names.end(), package) == names.end())
            names.push_back(package);
    }
    // The map's order by full name is not the order of packages: "a.b.C" comes before "a.c", so
    // package "a.b" would be listed before "a".
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<CatalogType> ArchiveTypeLookup::typesOf(const std::string& packageName) {
    std::vector<CatalogType> types;
    for (const auto& [name, cls] : classes_) {
        const std::string simple = JavaNames::simpleName(name);
        // A "$" in the simple name marks a nested class, so "Map$Entry" is left out here, though
        // findClass still finds it by its full name.
        if (JavaNames::packagePart(name) != packageName || simple.find('$') != std::string::npos)
            continue;
        types.push_back({simple, name, (cls->getKind() & symbolkind::kInterface) != 0});
    }
    return types;
}

} // namespace talvor
