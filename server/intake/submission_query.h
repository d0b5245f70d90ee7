// The query of the intake script: "userid=…&level=…&serial=…", exactly these keys, each once.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "refusal.h"

namespace zephron::server {

struct SubmissionQuery {
    std::string userId;     // 6 ASCII letters or digits
    int level = 0;          // 1-10
    std::string levelText;  // "1"-"9", "10": as it appears in the uploaded file names
    int serial = 0;         // 1000-9999
};

struct QueryParse {
    std::optional<SubmissionQuery> query;
    Refusal refusal = Refusal::None;
};

// Nothing is decoded: every valid value is plain letters and digits, so a "%" or any other
// character is refused rather than interpreted.
QueryParse ParseSubmissionQuery(std::string_view queryString);

bool IsUserId(std::string_view text);
// "1"-"9" and "10" (no sign, no leading zero) → 1-10; 0 for anything else.
int LevelFromText(std::string_view text);
std::string LevelTextFor(int level);

}  // namespace zephron::server
