/*
 * Holds the speed, stop and special tables and derives from them a pitch's display name and its
 * one-character record code. Speed types 0-7 index kNormal, and 10-17 index kSerious at type-10;
 * types 8 and 9, like any other value, have no row. SpeedTypeToCode and SpeedCodeToType are
 * inverses through the code column. PitchName joins the speed, stop and special parts and then
 * appends a suffix.
 */
#include "core/pitch_tables.h"

#include <array>

namespace zephron::core {
namespace {

// The row index is the speed type. The random row has frequency 0, and its sound is chosen per
// pitch.
constexpr SpeedInfo kNormal[8] = {
    {"", 60, SpeedRule::Constant, BallSoundNormal, 11025, '0'},
    {"ハイスピード", 130, SpeedRule::Constant, BallSoundNormal, 23888, '1'},
    {"超！ハイスピード", 180, SpeedRule::Constant, BallSoundNormal, 33075, '2'},
    {"スピードダウン", 110, SpeedRule::Slowing, BallSoundDown, 15000, '3'},
    {"スピードアップ", 80, SpeedRule::Rising, BallSoundUp, 15000, '4'},
    {"ランダムスピード", 90, SpeedRule::Random, BallSoundNormal, 0, '5'},
    {"フォーク", 180, SpeedRule::Drop, BallSoundNormal, 33075, '6'},
    {"伸びる", 130, SpeedRule::Surge, BallSoundNormal, 11025, '7'},
};

// Row i is type 10+i. Codes must stay unique across both tables, because SpeedCodeToType returns
// the first hit of its interleaved scan.
constexpr SpeedInfo kSerious[8] = {
    {"", 120, SpeedRule::Constant, BallSoundNormal, 22050, 'J'},
    {"ハイスピード", 270, SpeedRule::Constant, BallSoundNormal, 49613, 'A'},
    {"超！ハイスピード", 343, SpeedRule::Constant, BallSoundNormal, 63026, 'B'},
    {"スピードダウン", 224, SpeedRule::Slowing, BallSoundDown, 30000, 'C'},
    {"スピードアップ", 139, SpeedRule::Rising, BallSoundUp, 26063, 'D'},
    {"ランダムスピード", 180, SpeedRule::Random, BallSoundNormal, 0, 'E'},
    {"フォーク", 342, SpeedRule::Drop, BallSoundNormal, 63026, 'F'},
    {"伸びる", 270, SpeedRule::Surge, BallSoundNormal, 22050, 'G'},
};

// Index 0 is empty, so a pitch without stops adds nothing to the name.
constexpr const char* kStopNames[4] = {"", "ストップ", "２回ストップ", "３回ストップ"};

constexpr const char* kSpecialNames[10] = {
    "",           "消える",       "分身",     "分身２",     "ワープ",
    "戻るワープ", "戻るワープ２", "消える２", "ブーメラン", "２回戻るワープ",
};

}  // namespace

// These range checks are the only guard on table indexing for callers.
const SpeedInfo* speedInfo(int speedType) {
    if (speedType >= 0 && speedType <= 7)
        return &kNormal[speedType];
    if (speedType >= 10 && speedType <= 17)
        return &kSerious[speedType - 10];
    return nullptr;
}

bool isSeriousType(int speedType) {
    return speedType >= 10 && speedType <= 17;
}

std::optional<char> SpeedTypeToCode(int speedType) {
    const SpeedInfo* info = speedInfo(speedType);
    if (info == nullptr)
        return std::nullopt;
    return info->code;
}

// For example, 'C' matches kSerious[3] and gives 13, while an unknown character such as 'Z' gives
// -1.
int SpeedCodeToType(char code) {
    for (int t = 0; t < 8; ++t) {
        if (kNormal[t].code == code)
            return t;
        if (kSerious[t].code == code)
            return t + 10;
    }
    return -1;
}

const char* stopNamePart(int stopCount) {
    return (stopCount >= 0 && stopCount <= 3) ? kStopNames[stopCount] : nullptr;
}

const char* specialNamePart(int specialType) {
    return (specialType >= 0 && specialType <= 9) ? kSpecialNames[specialType] : nullptr;
}

std::string PitchName(const PitchRecord& pitch, std::vector<std::string>* errors) {
    auto report = [errors](const char* name) {
        if (errors != nullptr)
            errors->emplace_back(name);
    };
    const SpeedInfo* speed = speedInfo(pitch.speedType);
    const char* stop = stopNamePart(pitch.stopCount);
    const char* special = specialNamePart(pitch.specialType);
    // Errors are collected before any name is returned, and a bad field only drops its own part.
    if (speed == nullptr)
        report("スピードエラー");
    if (stop == nullptr)
        report("ストップエラー");
    if (special == nullptr)
        report("魔球エラー");

    // Speeds 0 and 10 with no stop and no special get fixed names. Other plain speeds fall through
    // to the joined name.
    if (pitch.stopCount == 0 && pitch.specialType == 0) {
        if (pitch.speedType == 0)
            return "ただの棒球";
        if (pitch.speedType == 10)
            return "本気の棒球";
    }
    std::string name;
    if (speed != nullptr)
        name += speed->namePart;
    if (stop != nullptr)
        name += stop;
    if (special != nullptr)
        name += special;
    // The suffix is always appended, so a pitch with every field out of range still gets the
    // suffix on its own.
    return name + "魔球";
}

}  // namespace zephron::core
