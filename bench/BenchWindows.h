#pragma once

#include <wx/app.h>
#include <wx/window.h>

#include <functional>

namespace talvor {

// What the benchmarks that open windows share.
namespace bench {

// Starts the toolkit for a benchmark's main with `app` (a plain wxApp when null; its OnInit is not
// called, so that the benchmark's own arguments are not read as the toolkit's). False, told on
// standard error as `program`'s, when there is no X display.
bool startWindows(int& argc, char** argv, const char* program, wxApp* app = nullptr);

// A benchmark's main: the toolkit started as above, `measure` run, the toolkit stopped. The exit
// status: `measure`'s, 1 without an X display.
int runWithWindows(int& argc, char** argv, const char* program, const std::function<int()>& measure);

// Runs the event loop until what is pending is done and the window has painted.
void paintNow(wxWindow& window);

} // namespace bench

} // namespace talvor
