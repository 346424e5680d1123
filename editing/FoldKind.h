#pragma once

namespace talvor {

// Fold kinds kept per fold header line; each also names the placeholder shown for its block.
namespace FoldKind {
constexpr int kNone = 0;
constexpr int kBlock = 39;             // plain block; braces of C-family text; markup server blocks
constexpr int kComment = 129;          // block comment (markup comment)
constexpr int kDocComment = 130;       // documentation comment
constexpr int kImports = 131;          // run of import lines
constexpr int kInnerClass = 132;       // inner class (braces of script in markup)
constexpr int kMethod = 133;           // method (block comment of script in markup)
constexpr int kCData = 137;            // CDATA section
constexpr int kServerDocComment = 138; // documentation comment of server-side script
} // namespace FoldKind

// The fold level word: level number in the low 12 bits (base 1024), white and header flags, and (as the
// folders of this library store it) the next line's level in the upper 16 bits.
namespace FoldLevel {
constexpr int kBase = 1024;
constexpr int kNumberMask = 0x0FFF;
constexpr int kWhiteFlag = 0x1000;
constexpr int kHeaderFlag = 0x2000;
inline int number(int level) {
    return level & kNumberMask;
}
inline int depth(int level) {
    return (level & kNumberMask) - kBase;
}
} // namespace FoldLevel

} // namespace talvor
