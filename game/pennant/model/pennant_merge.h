// The pennant merge: finished pennant files appended to one merged statistics file. Every file
// is read and checked before anything is written, and the base is written once, whole.
#pragma once

#include <string>
#include <vector>

#include "core/ports.h"
#include "pennant/model/pennant_file.h"

namespace zephron::pennant {

// Every match started and every entry that is not a roster entry played.
bool IsFinishedPennant(const PennantImage& image);

// Merges `files` in list order into `basePath` (created when missing). Unfinished, unreadable or
// damaged files are reported through `prompter` and nothing is written. True when written.
bool MergePennantFiles(const std::string& basePath, const std::vector<std::string>& files,
                       core::Prompter& prompter);

}  // namespace zephron::pennant
