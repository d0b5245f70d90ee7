// Everything the main window shows, kept by the game core; windows only render it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/trajectory.h"

namespace zephron::core {

// Colours as 0xRRGGBB.
namespace colour {
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kLightCyan = 0x80FFFF;  // the field's 水色
}  // namespace colour

// Backgrounds of the points labels of the per-ball list.
enum class Swatch { ButtonFace, Magenta, Cyan, Green, Yellow, Red };

constexpr int kBallShapes = kTrajectorySize;  // speBall, speBall2, speBall3: one per trajectory index
constexpr int kTrailDots = 141;               // speBall4: 0-140

struct TwipPoint {
    float x = 0;
    float y = 0;
};

struct BallRowView {
    std::string pitchName;  // lblKyushu
    bool pitchNameRed = false;
    std::string points;  // lblTensu
    Swatch pointsBack = Swatch::ButtonFace;
};

struct MenuView {
    std::array<bool, 11> levelEnabled{false, true, true, true, true, true, false, false, false, false, false};
    std::array<bool, 11> levelChecked{false, true};
    bool resultRec = true;    // mnuResultRec
    bool resultShow = true;   // mnuResultShow
    bool oneReplay = false;   // mnuOneReplay
    bool replaySave = false;  // mnuReplay_Save
    bool haikyu = true;       // mnuHaikyu
    bool file = true;         // mnuFile
    bool game = true;         // mnuGame
    bool view = true;         // mnuView
    bool tools = true;        // mnuTool
    bool help = true;         // mnuHelp
    bool orgPitch = true;     // mnuOrgPitch
};

// The per-ball list window (配球リスト).
struct DataWindowView {
    int width = 5880;                   // 7065 shows the replay column
    bool replayButtonsEnabled = false;  // cmdPlay(0) … cmdPlay(9)
    bool playAllEnabled = false;        // cmdPlay_All
    std::string playAllCaption = "全て再生";
    bool backEnabled = false;  // cmdBack "終了"
    std::string caption = "配球リスト";
    bool visible = false;
};

struct ViewState {
    // The play field.
    std::array<float, kBallShapes> ballX{};  // speBall(i); the clones stand 300 behind and ahead
    std::array<bool, kBallShapes> ball{};
    std::array<bool, kBallShapes> cloneBehind{};  // speBall2
    std::array<bool, kBallShapes> cloneAhead{};   // speBall3
    std::array<TwipPoint, kTrailDots> dotPosition{};
    std::array<bool, kTrailDots> dot{};
    int ballSize = 120;
    float ballTop = 1885;
    std::uint32_t ballFill = colour::kWhite;
    int pitcherFrame = 0;
    int batterFrame = 0;
    bool honkiVisible = false;
    bool zoomPanelVisible = false;  // Picture2, training only
    float zoomBarX = 0;             // lneBar, 0-1830

    // Labels and the comment.
    std::string tokuten;  // lblTokuten
    bool tokutenRed = false;
    bool tokutenBold = false;
    std::string level;  // lblLevel
    bool restartVisible = false;
    std::string comment;  // lblKomento
    bool commentVisible = false;
    bool balloonVisible = false;
    int commentFace = 0;  // imgFace_K picture
    bool commentFaceVisible = false;
    std::string pitcherName;  // lblPitchName
    bool pitcherNameVisible = false;

    std::array<std::string, 6> panels;  // status bar panels 1-5 (index 0 unused)
    std::array<BallRowView, 10> rows;
    std::string title;
    int windowWidth = 9570;
    MenuView menus;
    DataWindowView data;

    // Bumped on every change the tick makes, so a window can skip repaints.
    std::uint64_t revision = 0;
};

}  // namespace zephron::core
