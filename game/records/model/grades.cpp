/*
 * Grades a level's shown figures S to E and the sum of level grade points SS to E, each with a
 * comment of what the next grade needs. EvaluateLevel checks the average score against three
 * per-level limits, then the A conditions, then the S conditions, listing only the unmet ones with
 * their shortfall. Figures arrive as scaled integers, and DecimalText turns differences back into
 * decimals, so a comment's amount matches the shown text. Comments are joined from CR LF-ended
 * lines built by line() and need().
 */
#include "records/model/grades.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zephron::records {
namespace {

constexpr const char* kCrLf = "\r\n";

// Per level: score limits below which E, D or C is given, the batting average A and S require,
// home runs and misses ×100 for A and for S, and the chance points S requires (scaled by 10 at the
// comparison).
struct LevelThresholds {
    int eLimit, dLimit, cLimit;
    int aBatting;
    int aHomersX100, aMissesX100;
    int sHomersX100, sMissesX100;
    int sChance;
};

// Index 1-10.
constexpr std::array<LevelThresholds, 11> kThresholds = {{
    {},
    {650, 800, 900, 900, 400, 50, 450, 30, 160},
    {600, 750, 850, 850, 350, 80, 400, 50, 140},
    {500, 650, 730, 750, 250, 150, 300, 130, 120},
    {500, 600, 650, 700, 180, 250, 230, 230, 100},
    {500, 600, 650, 750, 270, 250, 300, 200, 110},
    {500, 550, 600, 650, 80, 280, 120, 250, 100},
    {400, 500, 550, 650, 150, 500, 200, 450, 60},
    {300, 400, 480, 550, 80, 500, 120, 480, 60},
    {200, 280, 330, 450, 80, 500, 120, 480, 0},
    {100, 150, 200, 350, 60, 600, 100, 550, -20},
}};

// Games completed needed for A and for S.
constexpr int kGamesForA = 10;
constexpr int kGamesForS = 100;
// Play rate for S in per cent ×10, so 750 means 75.0 per cent.
constexpr int kPlayRateForSX10 = 750;

std::string line(const std::string& text) {
    return text + kCrLf;
}

// One line: what, then amount, then direction.
std::string need(const char* what, const std::string& amount, const char* direction) {
    return line(std::string(what) + amount + direction);
}

std::string password(const std::string& phrase) {
    // The phrase's line is followed by "です。" with no line ending.
    return line("パスワードは") + line(phrase) + "です。";
}

}  // namespace

std::string GradeText(Grade grade) {
    switch (grade) {
        case Grade::SS:
            return "ＳＳ";
        case Grade::S:
            return "Ｓ";
        case Grade::A:
            return "Ａ";
        case Grade::B:
            return "Ｂ";
        case Grade::C:
            return "Ｃ";
        case Grade::D:
            return "Ｄ";
        case Grade::E:
            return "Ｅ";
        case Grade::None:
            // Grade::None falls through to "－".
            break;
    }
    return "－";
}

int GradePoints(Grade grade) {
    switch (grade) {
        case Grade::S:
            return 5;
        case Grade::A:
            return 4;
        case Grade::B:
            return 3;
        case Grade::C:
            return 2;
        case Grade::D:
            return 1;
        // SS and None both land here and give 0.
        default:
            return 0;
    }
}

// Example -5/10: magnitude 5, whole part "0", fraction "5", giving "0.5" and then "-0.5"; 1205/100
// gives "12.05".
std::string DecimalText(long long scaled, int scale) {
    const bool negative = scaled < 0;
    const long long magnitude = std::llabs(scaled);
    std::string text = std::to_string(magnitude / scale);
    long long fraction = magnitude % scale;
    if (fraction != 0) {
        std::string digits = std::to_string(fraction);
        // Pads to one digit fewer than the scale has: fraction 5 at scale 100 becomes "05", and
        // trailing zeros are then dropped, so 950/100 gives "9.5".
        digits.insert(0, std::to_string(scale).size() - 1 - digits.size(), '0');
        while (digits.back() == '0')
            digits.pop_back();
        text += "." + digits;
    }
    return negative ? "-" + text : text;
}

std::string CountText(double count) {
    // Whole finite values below 1e15 take the integer path; anything else, such as 2.5, is printed
    // with %.15g.
    if (std::isfinite(count) && std::fabs(count) < 1e15 && count == std::floor(count))
        return DecimalText(static_cast<long long>(count), 1);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", count);
    return buffer;
}

Evaluation EvaluateLevel(int level, const LevelFigures& f) {
    // at() throws std::out_of_range outside 0-10; index 0 holds an all-zero entry.
    const LevelThresholds& t = kThresholds.at(static_cast<std::size_t>(level));
    const auto scoreShortfall = [&](Grade grade, const char* next, int limit) {
        // Example level 1 with average 700: 700 is not below 650 but is below 800, so the grade is
        // D and the comment asks for 100 more.
        return Evaluation{grade, line(next) + need("平均得点を", DecimalText(limit - f.averageScore, 1),
                                                   "上げる必要があります")};
    };
    if (f.averageScore < t.eLimit)
        return scoreShortfall(Grade::E, "ランクＤになるためには", t.eLimit);
    if (f.averageScore < t.dLimit)
        return scoreShortfall(Grade::D, "ランクＣになるためには", t.dLimit);
    if (f.averageScore < t.cLimit)
        return scoreShortfall(Grade::C, "ランクＢになるためには", t.cLimit);

    const bool battingOk = f.battingAverage >= t.aBatting;
    const bool gradeA = f.gamesCompleted >= kGamesForA && battingOk && f.homeRunsX100 >= t.aHomersX100 &&
                        f.missesX100 <= t.aMissesX100;
    // Failing A gives B; each unmet item adds a line, for example home runs 350 against 400 gives
    // DecimalText(50, 100) = "0.5".
    if (!gradeA) {
        std::string comment = line("ランクＡになるためには");
        if (t.aHomersX100 > f.homeRunsX100)
            comment += need("平均本塁打を", DecimalText(t.aHomersX100 - f.homeRunsX100, 100),
                            "上げる必要があります");
        if (f.missesX100 > t.aMissesX100)
            comment +=
                need("平均空振りを", DecimalText(f.missesX100 - t.aMissesX100, 100), "下げる必要があります");
        if (t.aBatting > f.battingAverage)
            comment += need("打率を", DecimalText(t.aBatting - f.battingAverage, 1), "上げる必要があります");
        if (kGamesForA > f.gamesCompleted)
            comment += need("プレイ回数を", CountText(kGamesForA - f.gamesCompleted), "上げる必要があります");
        return {Grade::B, comment};
    }

    // Scaled by 10 to compare with chancePointsX10.
    const int sChanceX10 = t.sChance * 10;
    const bool gradeS = f.gamesCompleted >= kGamesForS && f.playRateX10 >= kPlayRateForSX10 && battingOk &&
                        f.homeRunsX100 >= t.sHomersX100 && f.missesX100 <= t.sMissesX100 &&
                        f.chancePointsX10 >= sChanceX10;
    if (gradeS)
        return {Grade::S, password(LevelPhrase(level))};

    std::string comment = line("ランクＳになるためには");
    if (t.sHomersX100 > f.homeRunsX100)
        comment +=
            need("平均本塁打を", DecimalText(t.sHomersX100 - f.homeRunsX100, 100), "上げる必要があります");
    if (f.missesX100 > t.sMissesX100)
        comment +=
            need("平均空振りを", DecimalText(f.missesX100 - t.sMissesX100, 100), "下げる必要があります");
    // S shares the A batting limit through battingOk.
    if (t.aBatting > f.battingAverage)
        comment += need("打率を", DecimalText(t.aBatting - f.battingAverage, 1), "上げる必要があります");
    if (sChanceX10 > f.chancePointsX10)
        comment += need("平均チャンス得点を", DecimalText(sChanceX10 - f.chancePointsX10, 10),
                        "上げる必要があります");
    if (kGamesForS > f.gamesCompleted)
        comment += need("プレイ回数を", CountText(kGamesForS - f.gamesCompleted), "上げる必要があります");
    if (kPlayRateForSX10 > f.playRateX10)
        comment +=
            need("プレイ率を", DecimalText(kPlayRateForSX10 - f.playRateX10, 10), "上げる必要があります");
    return {Grade::A, comment};
}

// 50 gives SS and 47 to 49 give S; below that the bands run from the top, and the shortfall is
// measured to the band above, starting at 47.
Evaluation EvaluateOverall(int sum) {
    struct Band {
        int lowest;
        Grade grade;
        const char* next;
    };
    // Checked from the top; the sum needed for the next grade is the lowest of the band above.
    static constexpr std::array<Band, 5> kBands = {{
        {42, Grade::A, "ランクＳになるためには"},
        {31, Grade::B, "ランクＡになるためには"},
        {20, Grade::C, "ランクＢになるためには"},
        {10, Grade::D, "ランクＣになるためには"},
        {0, Grade::E, "ランクＤになるためには"},
    }};
    if (sum >= 50)
        return {Grade::SS, line("オールＳランク達成おめでとうございます") + password(OverallSSPhrase())};
    if (sum >= 47)
        return {Grade::S, password(OverallSPhrase())};
    int nextLowest = 47;
    // Example sum 35: the 42 band fails and nextLowest becomes 42; the 31 band matches, giving B
    // with 7 needed. The E band catches any sum, negative ones too.
    for (const Band& band : kBands) {
        if (sum >= band.lowest || band.grade == Grade::E) {
            return {band.grade,
                    line(band.next) +
                        need("評価ポイントを", DecimalText(nextLowest - sum, 1), "上げる必要があります") +
                        line("") + "［評価ポイント］Ｓ：５点，Ａ：４点，Ｂ：３点，Ｃ：２点，Ｄ：１点"};
        }
        nextLowest = band.lowest;
    }
    return {};
}

const std::string& LevelPhrase(int level) {
    static const std::array<std::string, 11> kPhrases = {
        "",
        "「はじめの一振り、満点！」",
        "「まだまだ序の口だもんね」",
        "「バットが歌っているよ」",
        "「止まる球なんて怖くない」",
        "「魔球なんてへっちゃら」",
        "「本気の球もお見通し」",
        "「消える球も見えてます」",
        "「分身の術、破れたり！」",
        "「ワープの先で待ってたよ」",
        "「ブーメランも打ち返す達人」",
    };
    // at() throws for a level outside 0-10; level 0 gives the empty phrase.
    return kPhrases.at(static_cast<std::size_t>(level));
}

const std::string& OverallSPhrase() {
    static const std::string kPhrase = "「ザルバトの星になった」";
    return kPhrase;
}

const std::string& OverallSSPhrase() {
    static const std::string kPhrase = "「伝説のバットマスター誕生」";
    return kPhrase;
}

}  // namespace zephron::records
