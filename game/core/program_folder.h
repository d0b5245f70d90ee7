// The program folder: where the settings file and every default data file live.
#pragma once

#include <string>
#include <string_view>

namespace zephron::core {

// The environment variable that names another program folder (tests, read-only installs).
constexpr const char* kProgramFolderVariable = "ZEPHRON_HOME";

// The folder of `executablePath`, unless `homeVariable` (the value of ZEPHRON_HOME, nullptr when
// unset) names one; an empty value counts as unset. Relative paths are taken from the current
// folder, so the result is always absolute. UTF-8, without a trailing separator.
std::string ProgramFolder(std::string_view executablePath, const char* homeVariable);

// The path of the running program: /proc/self/exe where the system has it, else `argv0`.
// argv[0] alone may be a bare name found on the PATH, which says nothing about the folder.
std::string RunningExecutablePath(std::string_view argv0);

// `name` in `folder` (UTF-8).
std::string ProgramFile(const std::string& folder, std::string_view name);

}  // namespace zephron::core
