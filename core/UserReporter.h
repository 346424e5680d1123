#pragma once

#include <string>

// How headless code tells the user something (the shell shows a message box; tests record it).
namespace talvor {

// Notice: a note that needs no answer, shown where it does not stop the user's work.
enum class ReportKind { Information, Warning, Error, Notice };

class UserReporter {
public:
    virtual ~UserReporter() = default;
    // May be called from any thread; the implementation takes the text to its own thread.
    virtual void report(ReportKind kind, const std::string& text) = 0;
};

// Installs the process-wide reporter (nullptr: reports go to the log only). The caller keeps the
// reporter alive until it is replaced.
void setUserReporter(UserReporter* reporter);

// Hands the text to the installed reporter, and logs it (a Notice is not logged: its caller logs the
// failure with its detail).
void reportToUser(ReportKind kind, const std::string& text);

} // namespace talvor
