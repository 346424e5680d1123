/*
 * Gives logger tests a log file of their own and a captured error stream, and takes the written
 * lines apart again. The capture starts before the logger and ends after it, so output from its
 * start and shutdown is caught too. In between, a test logs, reads lines back from either side,
 * and can pass them to bodiesOf, which checks every head and keeps the rest.
 */
#pragma once

#include "core/Logger.h"

#include "support/StderrCapture.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace talvor {

// A log line taken apart: "HH:MM:SS.mmm " (checked for its shape), the thread id as written, and
// what follows "| ".
struct ParsedLogLine {
    int hour = 0, minute = 0, second = 0;
    std::string threadId;
    std::string rest;

    // "09:05:07.123 42| ready" gives 9, 5 and 7, thread id "42" and rest "ready". Only the shape
    // is checked, so an hour of 99 would pass; the milliseconds must be digits but are not kept.
    static std::optional<ParsedLogLine> parse(const std::string& line) {
        const std::string shape = "dd:dd:dd.ddd ";
        if (line.size() < shape.size())
            return std::nullopt;
        for (std::size_t i = 0; i < shape.size(); ++i) {
            // The cast is needed because isdigit is undefined for negative values, which a plain
            // char can hold.
            const bool digit = std::isdigit(static_cast<unsigned char>(line[i])) != 0;
            if (shape[i] == 'd' ? !digit : line[i] != shape[i])
                return std::nullopt;
        }
        ParsedLogLine parsed;
        parsed.hour = std::stoi(line.substr(0, 2));
        parsed.minute = std::stoi(line.substr(3, 2));
        parsed.second = std::stoi(line.substr(6, 2));
        std::size_t end = shape.size();
        while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end])) != 0)
            ++end;
        // At least one digit is required for the thread id. A line that ends early simply compares
        // unequal, since end never exceeds its length.
        if (end == shape.size() || line.compare(end, 2, "| ") != 0)
            return std::nullopt;
        parsed.threadId = line.substr(shape.size(), end - shape.size());
        parsed.rest = line.substr(end + 2);
        return parsed;
    }
};

// Runs the logger on a file of its own with the error stream captured, and reads both back by lines.
class LoggerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        errors = std::make_unique<testsupport::StderrCapture>();
        ASSERT_TRUE(talvor::initLogger(logFile()));
    }
    void TearDown() override {
        talvor::shutdownLogger();
        errors.reset();
    }

    std::filesystem::path logFile() const { return folder.path() / "talvor.log"; }

    static std::vector<std::string> linesOf(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    std::vector<std::string> fileLines() const {
        std::ifstream in(logFile(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return linesOf(text.str());
    }
    std::vector<std::string> errorLines() const { return linesOf(errors->text()); }

    // What follows the head of each line, failing the test for a line without a well-formed head.
    static std::vector<std::string> bodiesOf(const std::vector<std::string>& lines) {
        std::vector<std::string> bodies;
        for (const std::string& line : lines) {
            std::optional<ParsedLogLine> parsed = ParsedLogLine::parse(line);
            EXPECT_TRUE(parsed.has_value()) << line;
            // A malformed line still adds an empty body, so the indexes of the result keep
            // matching those of the lines.
            bodies.push_back(parsed ? parsed->rest : std::string());
        }
        return bodies;
    }

    testsupport::TemporaryFolder folder;
    std::unique_ptr<testsupport::StderrCapture> errors;
};

} // namespace talvor
