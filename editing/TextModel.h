#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace talvor {

// One insertion or deletion, as the text reports it after the change.
struct TextChange {
    bool inserted = true;
    int position = 0;   // byte position of the change
    int length = 0;     // bytes inserted or deleted
    int line = 0;       // line of `position`
    int linesAdded = 0; // negative for a deletion that removed line ends
};

// Told of every change to a text model, after it happened.
class TextModelListener {
public:
    virtual ~TextModelListener() = default;
    virtual void textChanged(const TextChange& change) = 0;
};

// The text of one editor document as the editing algorithms see it: UTF-8 bytes addressed by byte
// position, lines split at LF, CR LF or a lone CR, one style byte per position, and per line a fold
// level word and a line state. Implemented in memory for tests and tools and over the editing control.
// Not thread-safe: used on the thread that owns the text; workers take a snapshot.
class TextModel {
public:
    virtual ~TextModel() = default;

    virtual int length() const = 0;
    // The whole text as one contiguous span, valid until the next change.
    virtual std::string_view characters() const = 0;
    // The bytes [start, end) (clamped to the text) as one contiguous span, valid until the next change.
    // Unlike characters(), the control's text need not be moved together for it: a few bytes at the
    // caret of a long text cost a few bytes.
    virtual std::string_view span(int start, int end) const;
    // The byte at `position`, 0 outside the text.
    char charAt(int position) const;
    std::string textRange(int start, int end) const;
    // An immutable copy of the whole text for a worker thread.
    virtual std::shared_ptr<const std::string> snapshot() const;

    virtual int lineCount() const = 0;
    virtual int lineFromPosition(int position) const = 0;
    virtual int lineStart(int line) const = 0;
    // The position before the line's end characters.
    virtual int lineEnd(int line) const = 0;
    // The column of `position`: characters from the line start, a tab advancing to the next tab stop.
    int column(int position) const;
    // The position of a column of a line as column() counts it; a column past the line's end gives
    // the line's end, one inside a tab or a character the position of that tab or character.
    int findColumn(int line, int column) const;
    // The end of the line's leading blanks and tabs, and its width in columns.
    int indentEnd(int line) const;
    int lineIndentation(int line) const;
    // Makes the line's leading white space `columns` wide: tabs first with `useTabs`, then blanks.
    void setLineIndentation(int line, int columns, bool useTabs);
    virtual int tabWidth() const = 0;
    virtual void setTabWidth(int width) = 0;

    virtual int styleAt(int position) const = 0;
    // Styles `styles.size()` bytes from `start`; styled text then ends there.
    virtual void setStyles(int start, std::string_view styles) = 0;
    // Gives the `length` bytes from `start` one style; styled text then ends after them.
    virtual void fillStyle(int start, int length, int style) = 0;
    // Styled text ends at `position`: the bytes before it hold their styles already.
    virtual void markStyledTo(int position) = 0;
    virtual int endStyled() const = 0;

    virtual int foldLevel(int line) const = 0;
    virtual void setFoldLevel(int line, int level) = 0;
    // The nearest header line above `line` whose level number is lower than the line's; -1 when none.
    virtual int foldParent(int line) const;
    virtual int lineState(int line) const = 0;
    virtual void setLineState(int line, int state) = 0;

    virtual void insertText(int position, std::string_view text) = 0;
    virtual void deleteRange(int position, int length) = 0;
    // Changes between these two calls are undone and redone as one.
    virtual void beginUndoGroup() = 0;
    virtual void endUndoGroup() = 0;
    virtual bool canUndo() const = 0;
    virtual bool canRedo() const = 0;
    virtual void undo() = 0;
    virtual void redo() = 0;

    // The listener is not owned and must outlive its registration.
    void addListener(TextModelListener* listener);
    void removeListener(TextModelListener* listener);

protected:
    void notifyChanged(const TextChange& change);

private:
    std::vector<TextModelListener*> listeners_;
};

} // namespace talvor
