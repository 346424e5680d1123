#pragma once

#include <vector>

namespace talvor {

class FoldData;
class FoldState;
class TextModel;

class CGlobalSetting;

// Collapsing and expanding the blocks of chosen fold kinds ("Collapse All JavaDoc", fold on open).
// Mask bits: 0x1 imports (131), 0x2 plain blocks (39), 0x4 block comments (129), 0x8 documentation
// comments (130), 0x10 inner classes (132) nested in another class, 0x20 methods (133).
class FoldByKind {
public:
    static constexpr int kImports = 0x1;
    static constexpr int kBlocks = 0x2;
    static constexpr int kComments = 0x4;
    static constexpr int kDocComments = 0x8;
    static constexpr int kInnerClasses = 0x10;
    static constexpr int kMethods = 0x20;

    // The fold-on-open mask the settings ask for: imports, comments, documentation comments, inner
    // classes and methods.
    static int foldOnOpenMask(const CGlobalSetting& settings);
    // Whether a header of `kind` at fold level word `level` is chosen by `mask`.
    static bool matches(int kind, int level, int mask);
    // The header lines to toggle, top down, so that every chosen block is collapsed (or expanded).
    // Not recursive: the blocks inside a chosen block, and those a collapsed block hides, are left as
    // they are.
    static std::vector<int> headersToToggle(const TextModel& text, const FoldData& folds,
                                            const FoldState& state, bool collapse, int mask, bool recursive);
};

} // namespace talvor
