#pragma once

#include <cstddef>
#include <cstdint>

namespace talvor {

// Entry functions of the fuzz targets. Each takes any bytes and must neither crash, leak, hang nor
// let an exception escape; the answer is always 0. libFuzzer calls them through
// LLVMFuzzerTestOneInput, the replay test over the seed corpora and their mutations.

// The bytes as one class file, read into a new class and then again into the same one.
int fuzzClassFile(const std::uint8_t* data, std::size_t size);
// The bytes as a jar: every entry listed and read, with and without the name index, then looked up.
int fuzzJarArchive(const std::uint8_t* data, std::size_t size);
// The bytes as Java source: parsed, queried at a few positions, then parsed again into the same file.
int fuzzJavaSource(const std::uint8_t* data, std::size_t size);
// The bytes as Java text styled and folded by the editor's styler in one pass and in slices of a few
// lines; the two must agree (a difference aborts).
int fuzzJavaStyle(const std::uint8_t* data, std::size_t size);
// The bytes as a project file: its version, sections and settings elements read and written back.
int fuzzProjectFile(const std::uint8_t* data, std::size_t size);
// The bytes as a workspace file and its interface file: read, then every section written back.
int fuzzWorkspaceFile(const std::uint8_t* data, std::size_t size);

// The bytes as every tag-library descriptor of a web application (web.xml, a TLD file, a TLD inside
// an archive of WEB-INF/lib): discovered, reported by the watcher, looked up, forgotten.
int fuzzTaglib(const std::uint8_t* data, std::size_t size);
// The bytes as the settings file: values, JDK and server profiles and file types read, the view's
// values written back.
int fuzzSettingsFile(const std::uint8_t* data, std::size_t size);

// The first byte as the search flags, then a pattern up to a NUL, then text: every loop over the
// matches ends, each match lies in its range and holds whole characters, Replace All ends.
int fuzzSearch(const std::uint8_t* data, std::size_t size);

// The bytes as a page (HTML, JSP): parsed, its tree queried, then parsed again into the same
// file; with a leading 0 byte the rest goes through the script lexer alone.
int fuzzWebPage(const std::uint8_t* data, std::size_t size);

} // namespace talvor

// In a libFuzzer program (TALVOR_LIBFUZZER) makes `entry` the fuzzer's entry point.
#ifdef TALVOR_LIBFUZZER
#define TALVOR_FUZZ_ENTRY(entry)                                                                             \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {                      \
        return entry(data, size);                                                                            \
    }
#else
#define TALVOR_FUZZ_ENTRY(entry)
#endif
