#pragma once

// The combo boxes' drop-down: at most 10 rows, so a long list scrolls instead of covering the
// screen.
namespace talvor {

inline constexpr int kComboMaxRows = 10;

int comboDropRows(int itemCount);
// The list's height in pixels for the rows of itemCount items of itemHeight, with a frame of edge
// pixels above and below.
int comboDropHeight(int itemCount, int itemHeight, int edge);

} // namespace talvor
