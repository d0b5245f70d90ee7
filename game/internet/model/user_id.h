// The user ID that names a player on the ranking server (settings record 23).
//
// It becomes part of file names and addresses on the server, so only six ASCII letters or
// digits are accepted.
#pragma once

#include <string>

#include "core/ports.h"
#include "core/settings_store.h"

namespace zephron::internet {

constexpr int kUserIdLength = 6;

// Exactly six ASCII letters or digits.
bool IsValidUserId(const std::string& text);

// What may be sent: a valid ID, or the empty one of "no author".
bool IsSendableUserId(const std::string& text);

core::Message WrongUserIdMessage();

// OK of the user ID dialog: false after the error message when `text` is not a valid ID;
// otherwise it is stored (and in use at once) and confirmed.
bool StoreUserId(core::Settings& settings, core::Prompter& prompter, const std::string& text);

}  // namespace zephron::internet
