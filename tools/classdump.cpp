// talvor-classdump [--summary] PATH...: reads every class of the given jar, zip or jmod archives,
// class folders and class files through the class-file reader and prints each class's source-like
// declaration text. With --summary only one line: "classes N, failed F, fields X, methods Y".
// Exits with 1 when any class failed, 2 on a usage error.

#include "classpath/ClassFileReader.h"
#include "classpath/JarReader.h"
#include "core/Throwable.h"
#include "platform/SingleLock.h"
#include "symbols/ClassInfo.h"
#include "symbols/SymbolsLockState.h"
#include "tools/ToolArguments.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Totals {
    long classes = 0;
    long failed = 0;
    long fields = 0;
    long methods = 0;
};

bool endsWith(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

void readClass(std::istream& in, const std::string& where, bool summary, Totals& totals)
{
    antlr_improved::RefCount<ClassInfo> cls;
    try {
        parseClassFile(in, cls);
    } catch (Throwable* failure) {
        std::cerr << "talvor-classdump: " << where << ": " << stringToStdString(failure->getMessage()) << '\n';
        deleteObject(failure);
        ++totals.failed;
        return;
    }
    if (!cls) {
        std::cerr << "talvor-classdump: " << where << ": not a class file\n";
        ++totals.failed;
        return;
    }
    ++totals.classes;
    totals.fields += cls->fieldTable.count();
    totals.methods += cls->methodTable.count();
    if (!summary)
        std::cout << "== " << where << '\n' << stringToStdString(cls->getDeclarationText(0));
}

void readArchive(const std::string& path, bool summary, Totals& totals)
{
    JarReader reader{String(path)};
    if (!reader.open()) {
        std::cerr << "talvor-classdump: cannot open archive " << path << '\n';
        ++totals.failed;
        return;
    }
    for (; (reader.getStatus() & JarReader::noCurrentEntry) == 0; reader.goToNextEntry()) {
        const std::string name = reader.getCurrentEntryNameBytes();
        if (!endsWith(name, ".class"))
            continue;
        const std::string where = path + "!" + name;
        bool parsed = false;
        const bool read = reader.readCurrentEntryStream([&](std::istream& in) {
            readClass(in, where, summary, totals);
            parsed = true;
        });
        if (!read && parsed) {
            // The class was counted, but its entry is damaged (size or checksum).
            --totals.classes;
            ++totals.failed;
            std::cerr << "talvor-classdump: " << where << ": damaged archive entry\n";
        } else if (!read) {
            ++totals.failed;
            std::cerr << "talvor-classdump: " << where << ": cannot read archive entry\n";
        }
    }
    reader.close();
}

void readClassFile(const std::string& path, bool summary, Totals& totals)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "talvor-classdump: cannot open " << path << '\n';
        ++totals.failed;
        return;
    }
    readClass(in, path, summary, totals);
}

void readFolder(const std::filesystem::path& folder, bool summary, Totals& totals)
{
    std::vector<std::string> files;
    std::error_code error;
    // Symbolic links to folders are not followed, so a link loop ends.
    for (std::filesystem::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && endsWith(it->path().string(), ".class"))
            files.push_back(it->path().string());
    }
    if (error) {
        std::cerr << "talvor-classdump: cannot list " << folder.string() << ": " << error.message() << '\n';
        ++totals.failed;
    }
    std::sort(files.begin(), files.end());
    for (const std::string& file : files)
        readClassFile(file, summary, totals);
}

void readPath(const std::string& path, bool summary, Totals& totals)
{
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        readFolder(path, summary, totals);
    else if (endsWith(path, ".class"))
        readClassFile(path, summary, totals);
    else
        readArchive(path, summary, totals);
}

int usage()
{
    std::cerr << "usage: talvor-classdump [--summary] JAR|ZIP|JMOD|FOLDER|CLASS...\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    ToolArguments arguments({"--summary"}, {});
    if (!arguments.parse(argc, argv))
        return usage();
    const bool summary = arguments.has("--summary");
    const std::vector<std::string>& paths = arguments.files();

    Totals totals;
    {
        // The reader's callers hold the model's write lock.
        platform::SingleLock writing(SymbolsLockState::global().writeMutex, true);
        for (const std::string& path : paths)
            readPath(path, summary, totals);
    }
    if (summary) {
        std::cout << "classes " << totals.classes << ", failed " << totals.failed << ", fields " << totals.fields
                  << ", methods " << totals.methods << '\n';
    }
    return totals.failed == 0 ? 0 : 1;
}
