#pragma once

// The JDK's tools (javac, javap, jar) for the tests, run in one virtual machine per test process
// (tests/support/JdkToolServer.java): a started and warmed compiler takes a fraction of the CPU of a
// fresh javac command, which the corpus tests would otherwise pay for every tree they compile. Each
// run does what the tool's command does with the same arguments and gives its status and output.

#include "platform/Process.h"
#include "support/CompiledJavaProgram.h"
#include "support/ProgramRun.h"
#include "support/TemporaryFolder.h"
#include "support/TestJdk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace talvor {

namespace testsupport {

class JdkToolService {
public:
    // The process's service, started on first use from the calling thread (the machine ends with that
    // thread: call from the test's main thread).
    static JdkToolService& shared() {
        static JdkToolService service;
        return service;
    }

    ~JdkToolService() { end(); }
    JdkToolService(const JdkToolService&) = delete;
    JdkToolService& operator=(const JdkToolService&) = delete;

    // Runs `tool` ("javac", "javap", "jar") with `arguments`; a failure to answer within timeoutMs is a
    // test failure (the machine is then ended, and the next run starts another).
    ProgramRun run(const std::string& tool, const std::vector<std::string>& arguments,
                   int timeoutMs = 600000) {
        std::lock_guard lock(mutex_);
        ProgramRun result;
        std::string request = tool + "\n";
        for (const std::string& argument : arguments) {
            if (argument.find_first_of("\r\n") != std::string::npos) {
                ADD_FAILURE() << tool << ": an argument holds a line break: " << argument;
                return result;
            }
            request += argument + "\n";
        }
        if (!started() && !start())
            return result;
        const std::string file = (folder_.path() / ("request-" + std::to_string(++requests_))).string();
        writeFileBytes(file, request);
        process_->queueInput(file + "\n");
        std::string answer;
        const std::string before = serverErrors_;
        const auto ask = [&] {
            for (const auto deadline =
                     std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
                 std::chrono::steady_clock::now() < deadline;) {
                if (process_->readAvailable(answers_, serverErrors_, 1000) ==
                    platform::Process::ReadResult::Failed)
                    return false;
                const std::size_t end = answers_.find('\n');
                if (end != std::string::npos) {
                    answer = answers_.substr(0, end);
                    answers_.erase(0, end + 1);
                    return true;
                }
                if (!process_->isRunning())
                    return false;
            }
            return false;
        };
        if (!ask() || !answer.starts_with("exit ")) {
            ADD_FAILURE() << tool << " through the tool server: no answer (" << answer << ")\n"
                          << serverErrors_.substr(before.size());
            end();
            return result;
        }
        result.status.exited = true;
        result.status.exitCode = std::stoi(answer.substr(5));
        result.output = readFileBytes(file + ".out");
        result.errors = readFileBytes(file + ".err");
        std::error_code ignored;
        for (const char* suffix : {"", ".out", ".err"})
            std::filesystem::remove(file + suffix, ignored);
        return result;
    }

private:
    JdkToolService() = default;

    bool started() const { return process_ && process_->isRunning(); }

    // The machine runs one compiler thread and one collector thread, since the tests run beside others;
    // the first tier of compiled code pays off sooner than the second over a test's compiles.
    bool start() {
        end();
        const std::string java = machineJdk() ? machineJdk()->home + "/bin/java" : std::string("java");
        const std::filesystem::path source =
            std::filesystem::path(TALVOR_FIXTURES_DIR).parent_path() / "support" / "JdkToolServer.java";
        platform::Process::Options options;
        options.argv = {java, "-XX:+UseSerialGC", "-XX:TieredStopAtLevel=1"};
        // Run from its source file, the server is compiled again by every process that starts it.
        const std::optional<std::filesystem::path> classes =
            machineJdk() ? compiledJavaProgram(machineJdk()->home, source) : std::nullopt;
        if (classes)
            options.argv.insert(options.argv.end(), {"-cp", classes->string(), source.stem().string()});
        else
            options.argv.push_back(source.string());
        options.pipeInput = true;
        process_ = std::make_unique<platform::Process>();
        if (!process_->start(options)) {
            ADD_FAILURE() << java << ": " << process_->errorText();
            process_.reset();
            return false;
        }
        return true;
    }

    // Ends the machine at the end of its input.
    void end() {
        if (!process_)
            return;
        process_->closeInput();
        std::string ignored;
        for (int i = 0; i < 50 && process_->readAvailable(ignored, serverErrors_, 100) ==
                                      platform::Process::ReadResult::Data;
             ++i) {
        }
        if (!process_->wait(1000))
            process_->stop();
        process_.reset();
        answers_.clear();
    }

    std::mutex mutex_;
    TemporaryFolder folder_;
    std::unique_ptr<platform::Process> process_;
    std::string answers_;
    std::string serverErrors_;
    int requests_ = 0;
};

// The tool's command run with `arguments`, by the process's service.
inline ProgramRun runJdkTool(const std::string& tool, const std::vector<std::string>& arguments,
                             int timeoutMs = 600000) {
    return JdkToolService::shared().run(tool, arguments, timeoutMs);
}

} // namespace testsupport

} // namespace talvor
