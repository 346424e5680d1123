#pragma once

#include <string>
#include <vector>

class wxFileDialog;

namespace talvor {

// The files chosen in a file dialog that allows several, as UTF-8 paths in the dialog's order.
std::vector<std::string> chosenPaths(const wxFileDialog& dialog);

} // namespace talvor
