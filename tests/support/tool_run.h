// Runs one of the command-line tools as a user does and takes what it prints and its exit status,
// on Linux through the shell and on Windows through CreateProcess (no shell between: the
// arguments reach the tool as they are written here, whatever characters they hold).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <thread>
#else
#include <sys/wait.h>

#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#endif

namespace zephron::testing {

struct ToolRun {
    int status = -1;  // the exit status; -1 when the tool could not be run or did not exit
    std::string out;
    std::string err;
};

// Where the tool's error output goes: into `err`, into `out` as a terminal shows both, or away.
enum class ErrorOutput { Apart, Merged, Dropped };

#ifdef _WIN32

namespace detail {

inline std::wstring WideOf(const std::string& utf8) {
    if (utf8.empty())
        return {};
    const int size =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
    return wide;
}

// One argument as the C runtime splits a command line: quoted, with the backslashes before a
// quote doubled.
inline std::wstring QuotedArgument(const std::wstring& argument) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

// Everything the pipe gives until the tool ends. A Windows program's text output ends its lines
// in CR LF; the lines are compared as the Linux tool writes them.
inline void ReadAll(HANDLE pipe, std::string& into) {
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0)
        into.append(buffer, got);
    std::string::size_type at = 0;
    while ((at = into.find("\r\n", at)) != std::string::npos)
        into.erase(at, 1);
}

}  // namespace detail

inline ToolRun RunTool(const std::string& program, const std::vector<std::string>& arguments,
                       ErrorOutput errors = ErrorOutput::Apart) {
    ToolRun run;
    std::wstring commandLine = detail::QuotedArgument(detail::WideOf(program));
    for (const std::string& argument : arguments)
        commandLine += L" " + detail::QuotedArgument(detail::WideOf(argument));

    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr;
    if (!::CreatePipe(&outRead, &outWrite, &inherited, 0))
        return run;
    ::SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    if (errors == ErrorOutput::Apart) {
        ::CreatePipe(&errRead, &errWrite, &inherited, 0);
        ::SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    } else if (errors == ErrorOutput::Dropped) {
        errWrite =
            ::CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0, nullptr);
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = outWrite;
    startup.hStdError = errors == ErrorOutput::Merged ? outWrite : errWrite;
    PROCESS_INFORMATION process{};
    const BOOL started = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          nullptr, &startup, &process);
    // The tool holds its own copies now; ours go, so that the pipes end when the tool does.
    ::CloseHandle(outWrite);
    if (errWrite != nullptr)
        ::CloseHandle(errWrite);
    if (started) {
        // Both pipes are read at once: a tool filling one while we wait on the other would hang.
        std::thread errorReader;
        if (errRead != nullptr)
            errorReader = std::thread([&] { detail::ReadAll(errRead, run.err); });
        detail::ReadAll(outRead, run.out);
        if (errorReader.joinable())
            errorReader.join();
        ::WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        if (::GetExitCodeProcess(process.hProcess, &code))
            run.status = static_cast<int>(code);
        ::CloseHandle(process.hProcess);
        ::CloseHandle(process.hThread);
    }
    ::CloseHandle(outRead);
    if (errRead != nullptr)
        ::CloseHandle(errRead);
    return run;
}

#else

namespace detail {

inline std::string ShellQuoted(const std::string& s) {
    std::string quoted = "'";
    for (char c : s)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace detail

inline ToolRun RunTool(const std::string& program, const std::vector<std::string>& arguments,
                       ErrorOutput errors = ErrorOutput::Apart) {
    ToolRun run;
    std::string command = detail::ShellQuoted(program);
    for (const std::string& argument : arguments)
        command += " " + detail::ShellQuoted(argument);
    // The error output of one run at a time goes through a file of its own.
    static std::atomic<unsigned> runs{0};
    const std::filesystem::path errorFile =
        std::filesystem::temp_directory_path() /
        ("tool-run-" + std::to_string(::getpid()) + "-" + std::to_string(runs++) + ".err");
    switch (errors) {
        case ErrorOutput::Apart:
            command += " 2>" + detail::ShellQuoted(errorFile.string());
            break;
        case ErrorOutput::Merged:
            command += " 2>&1";
            break;
        case ErrorOutput::Dropped:
            command += " 2>/dev/null";
            break;
    }
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.out.append(buffer, n);
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (errors == ErrorOutput::Apart) {
        std::ifstream in(errorFile, std::ios::binary);
        run.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        in.close();
        std::error_code ignored;
        std::filesystem::remove(errorFile, ignored);
    }
    return run;
}

#endif

}  // namespace zephron::testing
