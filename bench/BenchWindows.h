#pragma once

#include <wx/window.h>

namespace talvor {

// What the benchmarks that open windows share.
namespace bench {

// Runs the event loop until what is pending is done and the window has painted.
void paintNow(wxWindow& window);

} // namespace bench

} // namespace talvor
