#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

// The sanitizers' runtime, when the program has one: where its reports go.
extern "C" void __sanitizer_set_report_fd(void* fd) __attribute__((weak));

namespace talvor {

namespace testsupport {

// Sends everything written to the standard error stream (descriptor 2, so std::cerr too) into a
// temporary file while it lives; text() reads what arrived so far.
class StderrCapture {
public:
    StderrCapture() {
        char pattern[] = "/tmp/talvor-stderr-XXXXXX";
        const int file = ::mkstemp(pattern);
        if (file < 0)
            throw std::runtime_error("cannot create a file for the error stream");
        path_ = pattern;
        std::cerr.flush();
        std::fflush(stderr);
        saved_ = ::dup(2);
        ::dup2(file, 2);
        ::close(file);
        // A sanitizer's report stays on the real error stream: a report ends the process, and the
        // file would go with it unread.
        reportTo(saved_);
    }
    ~StderrCapture() {
        std::cerr.flush();
        std::fflush(stderr);
        ::dup2(saved_, 2);
        reportTo(2);
        ::close(saved_);
        ::unlink(path_.c_str());
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    std::string text() const {
        std::cerr.flush();
        std::fflush(stderr);
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream contents;
        contents << in.rdbuf();
        return contents.str();
    }

private:
    static void reportTo(int fd) {
        if (__sanitizer_set_report_fd != nullptr)
            __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::uintptr_t>(fd)));
    }

    std::string path_;
    int saved_ = -1;
};

} // namespace testsupport

} // namespace talvor
