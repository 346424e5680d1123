#pragma once

namespace talvor {

// Where a Java file's package line and import block lie, as the Java view and Organize Imports use
// them. Lines count from 0; -1 means "none".
struct ImportRegion {
    int firstImportLine = -1;
    int lastImportLine = -1;
    int scanStopLine = -1; // first class or method header line; -1 when the scan ran to the end
    int firstBlankAfterPackage = -1;
    int lastBlankLine = -1; // last blank line before the scan stopped
    int packageLine = -1;
    int start = -1; // start of the first import line
    int end = -1;   // start of the line after the last import line (the text's end at the end)

    bool hasImports() const { return firstImportLine >= 0 && lastImportLine >= firstImportLine; }
    // Whether a change at `position` touches the region (its bounds included).
    bool contains(int position) const { return start >= 0 && position >= start && position <= end; }
    bool operator==(const ImportRegion&) const = default;
};

} // namespace talvor
