// Why the intake refuses a submission, and the Japanese sentence the player reads for it.
#pragma once

namespace zephron::server {

enum class Refusal {
    None,
    BadQuery,  // keys missing, doubled, unknown or holding other characters
    BadUserId,
    BadLevel,
    BadSerial,
    SerialUsed,     // this user's serial at this level is already registered
    FilesMissing,   // the replay or the summary was not uploaded (or not a plain file)
    ReplaySize,     // not exactly one 258-byte record
    SummaryFormat,  // the summary line does not have its fields in their forms
    SummaryText,    // name or message: not Shift-JIS, or holds control characters
    NameTooLong,
    MessageTooLong,
    SummaryDisagrees,  // the summary's user, level, serial, score or date differ
    ReplayInvalid,     // a field of the replay out of range
    ScoreMismatch,     // the balls do not add up to the replay's score
    LevelMismatch,     // the replay was played at another level
    StampMismatch,     // the replay was not recorded under this user ID
    SameGame,          // this game is already in the ranking
    Unavailable,       // the ranking cannot be written just now
};

const char* RefusalText(Refusal refusal);
// The HTTP status the answer page is sent with.
int RefusalStatus(Refusal refusal);

}  // namespace zephron::server
