#pragma once

#include "symbols/NodeRef.h"

namespace talvor {

// A markup file's tags as its source-file symbol offers them: the position queries of the editors.
// The page parser's tag tree answers them; the symbols know it only by this face, so that the model
// below the parsers names no parser type.
class MarkupTags {
public:
    // The editor's text positions, for the position queries: the offset of a line (from 1) and
    // a column (from 0, tabs as the editor expands them).
    class ColumnFinder {
    public:
        virtual ~ColumnFinder() = default;
        virtual long offsetAt(int line, int column) const = 0;
    };

    virtual ~MarkupTags() = default;

    // The tag whose start-tag text holds the position (column from 0); a JSP block wins over a
    // tag around it.
    virtual NodeRef findTagAt(int line, int column, const ColumnFinder& finder) const = 0;
    // The JSP block holding the position (column from 1): directives, then (unless only
    // directives are asked) expressions, declarations and scriptlets written with a blank after
    // their marker.
    virtual NodeRef findJspBlockAt(int line, int column, bool directivesOnly) const = 0;
    // Null inside a JSP block, else findTagAt.
    virtual NodeRef findMarkupTagAt(int line, int column, const ColumnFinder& finder) const = 0;
    // The tag whose start tag or end tag holds the position (column from 1, ends included).
    virtual NodeRef findTagAtStartOrEnd(int line, int column, const ColumnFinder& finder) const = 0;
    // The root the closed tags nest under; null before the first tag.
    virtual const NodeRef& root() const = 0;

protected:
    MarkupTags() = default;
    MarkupTags(const MarkupTags&) = default;
    MarkupTags& operator=(const MarkupTags&) = default;
};

} // namespace talvor
