#pragma once
// The command-line tool started by the shell, as a user runs it, for the tool's tests.

#include <cstdio>
#include <filesystem>
#include <string>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include "tallyscope/platform.h"

namespace tally::test {

struct Result {
    int exitCode;
    std::string out;
};

// Which of the tool's streams a test reads.
enum class Captured { Output, Errors };

// The tool started by the shell in the given directory; its standard output (or its error output) as
// bytes.
inline Result RunTool(const std::string& arguments, const std::filesystem::path& directory,
                      Captured captured = Captured::Output) {
    // Absolute, so that it still names the tool after the change of directory (under Wine a path of the
    // build machine becomes one on the drive of the build directory).
    const auto tool = std::filesystem::absolute(TALLYSCOPE_CLI).make_preferred();
    Result result{-1, {}};
#ifdef _WIN32
    // cmd.exe runs the line; the pipe is read in binary mode, so that the bytes are compared as written.
    const std::wstring command = L"cd /d \"" + directory.wstring() + L"\" && \"" + tool.wstring() + L"\" " +
                                 platform::PathFromUtf8(arguments).wstring() +
                                 (captured == Captured::Output ? L" 2>NUL" : L" 2>&1 1>NUL");
    FILE* pipe = ::_wpopen(command.c_str(), L"rb");
#else
    const std::string command = "cd '" + directory.string() + "' && '" + tool.string() + "' " + arguments +
                                (captured == Captured::Output ? " 2>/dev/null" : " 2>&1 >/dev/null");
    FILE* pipe = ::popen(command.c_str(), "r");
#endif
    if (!pipe)
        return result;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        result.out.append(buffer, n);
#ifdef _WIN32
    result.exitCode = ::_pclose(pipe);
#else
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    return result;
}

}  // namespace tally::test
