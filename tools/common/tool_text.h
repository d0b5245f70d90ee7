// Small pieces the command-line tools share: JSON text and their argument rules.
#pragma once

#include <cstdio>
#include <set>
#include <string>
#include <vector>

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

// "--help"/"-h" ask for help; "--" ends the options.
inline ToolArguments ParseToolArguments(int argc, char** argv, const std::set<std::string>& known) {
    ToolArguments args;
    bool optionsDone = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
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
