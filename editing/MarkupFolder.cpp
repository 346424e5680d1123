/*
 * Folds HTML or XML by reading the style of each position and reacting to the few characters that
 * open or close something in that style. Tags, comments, server blocks and marked sections are
 * handled at their angle brackets, script code at its braces and comment marks. Two flags carry
 * what a tag's "<" revealed to its ">", and the walker gathers rises, falls and kinds until the
 * line ends. The text must be styled beforehand.
 */
#include "editing/MarkupFolder.h"

#include "editing/FoldData.h"
#include "editing/FoldKind.h"
#include "editing/FoldWalker.h"
#include "editing/TextModel.h"

#include <array>
#include <cctype>
#include <string>
#include <string_view>

namespace talvor {

namespace {

// Styles of the stock markup lexers.
constexpr int kTag = 1;
constexpr int kComment = 9;
constexpr int kServerBlock = 15;
constexpr int kCData = 17;
constexpr int kServerComment = 20;
constexpr int kSgml = 21;
constexpr int kScriptComment = 42;
constexpr int kServerScriptComment = 57;
constexpr int kScriptSymbols = 50;
constexpr int kServerScriptSymbols = 65;
constexpr int kServerScriptDocComment = 59;

// No void element name is longer than this; a longer name is compared no further.
constexpr std::size_t kLongestVoidName = 6;

bool isVoidElement(std::string_view name) {
    static constexpr std::array<std::string_view, 12> kVoid = {
        "meta", "link", "img", "area", "br", "hr", "input", "base", "param", "col", "embed", "frame"};
    for (std::string_view v : kVoid)
        if (v == name)
            return true;
    return false;
}

// Whether the tag opened at `p` ("<" then its name) names a void element.
bool opensVoidElement(FoldWalker& walk, int p) {
    std::string name;
    for (int q = p + 1; q <= walk.last(); ++q) {
        const int c = walk.charAt(q);
        if (c == '>' || c == ' ' || c == '/' || c == '\n')
            break;
        // Ends the scan early on long names; the loop's bound does the same for a tag that the
        // walk's range cuts off.
        if (name.size() > kLongestVoidName)
            return false;
        name.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    }
    return isVoidElement(name);
}

// The rise and the fold start go together, so a caller cannot raise the level without saying where
// the fold begins.
void open(FoldWalker& walk, int foldStart, int kind) {
    walk.rise();
    walk.takeFoldStart(foldStart, kind);
}

} // namespace

void foldHtmlXmlDoc(TextModel& model, int start, int length, FoldData& folds, bool xml) {
    FoldWalker walk(model, folds, start, length, {});
    // Both flags live outside the loop, so a tag may spread over several lines. For "</p>" the "<"
    // lowers the level and sets this one, and the ">" clears it instead of opening a fold.
    bool closingPending = false;
    bool voidPending = false;
    for (; !walk.done(); walk.next()) {
        const int p = walk.position();
        const int c = walk.charAt(p);
        const int next = walk.charAt(p + 1);
        const int style = walk.styleAt(p);
        const int stylePrev = walk.styleAt(p - 1);
        const int styleNext = walk.styleAt(p + 1);
        if (c == '<' || c == '>') {
            switch (style) {
            case kTag:
                if (c == '<') {
                    if (next == '/') {
                        walk.fall(p);
                        closingPending = true;
                    } else if (!xml) {
                        // Assigned anew at each opening "<", so a flag left set by "<br/>", whose
                        // ">" takes the self-closing branch, does not reach the next opening tag.
                        voidPending = opensVoidElement(walk, p);
                    }
                } else if (closingPending) {
                    closingPending = false;
                } else if (walk.charAt(p - 1) == '/') {
                    // a self-closing tag opens nothing
                } else if (voidPending) {
                    voidPending = false;
                } else {
                    // The level rises at the ">", not at the "<", so a tag spread over lines
                    // counts on the line where it ends. The fold starts after the ">" and leaves
                    // the tag itself outside.
                    open(walk, p + 1, FoldKind::kBlock);
                }
                break;
            case kComment:
            case kServerBlock:
            case kServerComment: {
                const int marker = style == kComment ? (c == '<' ? '!' : '-') : '%';
                // Server blocks take the kind their placeholder is registered under.
                const int kind = style == kComment ? FoldKind::kComment : FoldKind::kImports;
                // The neighbour's style shows the edge of the section, so "<!" or "->" inside a
                // comment does nothing. Two comments that touch, "<!--a--><!--b-->", have no style
                // change between them and count as one: a rise at the first "<" and a fall at the
                // last ">".
                if (c == '<' && next == marker && stylePrev != style) {
                    open(walk, p, kind);
                    walk.setKind(kind);
                } else if (c == '>' && walk.charAt(p - 1) == marker && styleNext != style) {
                    walk.fall(p);
                    walk.setKind(kind);
                }
                break;
            }
            case kCData:
            case kSgml:
                // Brackets are counted here without looking for the section's edges:
                // "<![CDATA[<b>]]>" rises twice and falls twice, ending at the level it began
                // with.
                if (c == '<')
                    open(walk, p, 0);
                else
                    walk.fall(p);
                // Every bracket of the section names the line's kind, also one that closes.
                walk.setKind(style == kCData ? FoldKind::kCData : FoldKind::kBlock);
                break;
            default:
                break;
            }
        }
        switch (style) {
        case kScriptComment:
        case kServerScriptComment:
            if (c == '/' && next == '*') {
                open(walk, p, FoldKind::kMethod);
                walk.setKind(FoldKind::kMethod);
            } else if (c == '*' && next == '/') {
                // The fold ends on the slash, one position after the star being looked at.
                walk.fall(p + 1);
                walk.setKind(FoldKind::kMethod);
            }
            break;
        case kScriptSymbols:
        case kServerScriptSymbols:
            if (c == '{')
                open(walk, p, 0);
            else if (c == '}')
                walk.fall(p);
            // Every character of the script's symbols names the line's kind.
            walk.setKind(FoldKind::kInnerClass);
            break;
        case kServerScriptDocComment:
            if (c == '/' && next == '*' && walk.charAt(p + 2) == '*') {
                open(walk, p, FoldKind::kServerDocComment);
                walk.setKind(FoldKind::kServerDocComment);
            } else if (c == '*' && next == '/') {
                walk.fall(p + 1);
                walk.setKind(FoldKind::kServerDocComment);
            }
            break;
        default:
            break;
        }
        // Comes after both switches, so that a rise, fall or kind from the line's last character
        // still counts for this line.
        if (walk.atLineEnd())
            walk.endLine(false, false, false);
    }
}

} // namespace talvor
