#pragma once

#include "project/output/SearchResultsModel.h"

#include <string>
#include <vector>

// Result lines on their way from a search to the results pane, with one record per line.
namespace talvor {

struct ResultBlock {
    std::string text;
    std::vector<OutputSearchLine> records;
    bool empty() const { return records.empty(); }
};

} // namespace talvor
