// Small pieces the command-line tools share: JSON text and their argument rules.
#pragma once

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#endif

namespace zephron::tools {

// A JSON string literal of UTF-8 text.
inline std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

struct ToolArguments {
    std::set<std::string> flags;     // the known options given
    std::vector<std::string> files;  // everything else; after "--" even names starting with "-"
    std::string unknownOption;       // the first option that is not known, if any
    bool help = false;
};

// The program's arguments in UTF-8, the encoding of every path the models take. On Windows
// they are read from the UTF-16 command line: argv holds them in the ANSI code page, which
// cannot hold every name.
inline std::vector<std::string> Utf8Arguments(int argc, char** argv) {
#ifdef _WIN32
    (void)argc;
    (void)argv;
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    for (int i = 1; wide != nullptr && i < count; ++i) {
        const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string argument(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
        if (size > 1)
            ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, argument.data(), size, nullptr, nullptr);
        arguments.push_back(std::move(argument));
    }
    ::LocalFree(wide);
    return arguments;
#else
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
#endif
}

// "--help"/"-h" ask for help; "--" ends the options.
inline ToolArguments ParseToolArguments(const std::vector<std::string>& arguments,
                                        const std::set<std::string>& known) {
    ToolArguments args;
    bool optionsDone = false;
    for (const std::string& arg : arguments) {
        if (optionsDone) {
            args.files.push_back(arg);
        } else if (arg == "--") {
            optionsDone = true;
        } else if (arg == "--help" || arg == "-h") {
            args.help = true;
        } else if (known.count(arg) == 1) {
            args.flags.insert(arg);
        } else if (arg.size() > 1 && arg[0] == '-') {
            if (args.unknownOption.empty())
                args.unknownOption = arg;
        } else {
            args.files.push_back(arg);
        }
    }
    return args;
}

}  // namespace zephron::tools
