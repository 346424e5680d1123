#pragma once

#include "symbols/SourceFileInfo.h"

#include <cstdint>
#include <istream>
#include <string>

namespace talvor {
class ThreadStopSync;
}

// The source-file symbol of a Java file with its parse driver: the lexer and parser run without
// any database lock; under the serialize lock and the write mutex the file's model is emptied, the
// tree parser rebuilds it and the tree and the syntax errors are installed.
class JavaSourceFile : public SourceFileInfo {
public:
    JavaSourceFile();
    ~JavaSourceFile() override;

    // Parses the file at `path` from disk, unless the model was already parsed from a file of the
    // same modification time and size; the caller's `stamp` (the file's time as it saw it) is not
    // needed for that. An unopenable file throws std::runtime_error.
    void parseFile(int tabSize, const talvor::ThreadStopSync* stop, std::int64_t stamp);
    // An editor's re-parse of its text; `tick` is the time of its last change (0 = none).
    void parseEditorText(std::istream& in, int tabSize, const talvor::ThreadStopSync* stop, std::uint64_t tick,
                         std::int64_t stamp);
    // The driver. Answers true when it installed a new model; false when it skipped the parse or a
    // failure or stop left the file cleared. A stream in a failed state throws std::runtime_error.
    bool parseStream(std::istream& in, const std::string& fileName, int tabSize, const talvor::ThreadStopSync* stop,
                     std::int64_t stamp, std::uint64_t tick);

    // Java parses started in this process; each parse logs twice its number.
    static std::uint64_t parseCount();

private:
    void failParse(const std::string& message);
};
