// The user stamp: a mark of who made a pitcher file or played a recorded game.
//
// It is a consistency mark, not a signature. Anyone who knows a user ID can compute the stamp
// that ID would give, so it only tells "made under this ID on this installation" apart from
// "made under another ID" for honest users; it proves nothing against someone who forges it.
#pragma once

#include <cstdint>
#include <string_view>

namespace zephron::core {

// The stamp of "no author": what the empty user ID gives, and only the empty ID.
constexpr double kNoAuthorStamp = -1.0;

// The one-number form, for pitcher files (the number is the creation date's day number).
double UserStamp(std::string_view userId, std::int32_t number);
// The two-number form, for recorded games (score and date) and the ranking's re-check.
double UserStamp(std::string_view userId, std::int32_t first, std::int32_t second);

}  // namespace zephron::core
