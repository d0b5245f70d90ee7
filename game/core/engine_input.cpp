// Keys, mouse, the speed slider and the display settings of the main window.
#include <cctype>

#include "core/game_engine.h"

namespace zephron::core {
namespace {

// Indexed by the size choice 1 to 5; slot 0 is never read because setBallSize rejects 0. The top
// value falls as the size grows.
constexpr int kBallSizes[6] = {0, 90, 120, 150, 210, 300};
constexpr float kBallTops[6] = {0, 1900, 1885, 1870, 1840, 1795};
constexpr std::uint32_t kBallColours[4] = {0, colour::kWhite, colour::kBlack, colour::kGreen};

bool isOneOf(std::int16_t mode, std::initializer_list<GameMode> modes) {
    for (GameMode m : modes) {
        if (mode == m)
            return true;
    }
    return false;
}

}  // namespace

// The gate for presses from keys and mouse. characterKey has its own check, which ignores
// inputEnabled and reads playBlocked rather than playBlockedNow().
bool GameEngine::inputGuardsOpen() const {
    return s_.inputHeld == 0 && s_.tickPhase != TickPhase::CountingUp && s_.windingUp == 0 &&
           s_.inputEnabled == 1 && s_.ballInPlay != BallInPlay::GameEnding && !playBlockedNow();
}

void GameEngine::keyDown(Key key) {
    // Every input method starts this way: when waits takes the call, it keeps a closure repeating
    // it with the same arguments, and nothing else happens now.
    if (waits([this, key] { keyDown(key); }))
        return;
    // F10 is tested before the gate, so panic works while input is held or play is blocked, but
    // only with panic mode on.
    if (key == Key::F10) {
        if (s_.panicMode == 1)
            runCommand(UiCommand::Panic);
        return;
    }
    if (!inputGuardsOpen())
        return;
    switch (key) {
        case Key::F2:
        case Key::F3:
        case Key::F4:
            if (s_.allowed.oneBallReplay)
                OneBallReplay(key == Key::F2 ? 0 : key == Key::F3 ? 1 : 2);
            break;
        case Key::Space:
        case Key::Return:
            Press();
            break;
        default:
            break;
    }
}

void GameEngine::keyUp(Key key) {
    if (waits([this, key] { keyUp(key); }))
        return;
    if (key == Key::Space || key == Key::Return)
        s_.inputHeld = 0;
}

void GameEngine::mouseDown(MouseButton button) {
    if (waits([this, button] { mouseDown(button); }))
        return;
    // The right button acts like F10.
    if (button == MouseButton::Right) {
        if (s_.panicMode == 1)
            runCommand(UiCommand::Panic);
        return;
    }
    if (!inputGuardsOpen())
        return;
    // Read before Press, which may change ballInPlay. Releasing the hold at once for a swing lets
    // the next click through inputGuardsOpen without waiting for mouseUp.
    const bool swinging = s_.ballInPlay == BallInPlay::Pitching;
    Press();
    if (swinging)
        s_.inputHeld = 0;  // a swing by mouse releases at once
}

void GameEngine::mouseUp(MouseButton button) {
    if (waits([this, button] { mouseUp(button); }))
        return;
    if (button == MouseButton::Left)
        s_.inputHeld = 0;
}

void GameEngine::characterKey(char c) {
    if (waits([this, c] { characterKey(c); }))
        return;
    if (s_.inputHeld == 1 || s_.tickPhase == TickPhase::CountingUp || s_.windingUp == 1 ||
        s_.ballInPlay == BallInPlay::GameEnding || s_.playBlocked == 1) {
        return;
    }
    const std::int16_t mode = s_.gameMode;
    // Replays ignore every character key.
    if (mode == ModeReplay || mode == ModeOneBallReplay)
        return;
    const bool flying = s_.ballInPlay == BallInPlay::Pitching;
    const bool individual = mode == ModeIndividual;
    const bool training = mode == ModeTraining;
    const bool original = mode == ModeOriginalPitcher;

    if (c == '+') {
        if (individual) {
            s_.restartOff = s_.restartOff == 1 ? 0 : 1;
            v_.restartVisible = s_.restartOff == 1;
            touch();
        }
        return;
    }
    // Levels 1 to 5 may be picked at any time in training, and between pitches in individual and
    // original-pitcher games. Levels 6 to 9 and 0 (level 10) also need LevelPlayable and, in
    // training too, no ball in flight.
    if (c >= '1' && c <= '5') {
        if (training || ((individual || original) && !flying))
            SelectLevel(c - '0');
        return;
    }
    if ((c >= '6' && c <= '9') || c == '0') {
        const int level = c == '0' ? 10 : c - '0';
        if ((individual || training || original) && !flying && LevelPlayable(s_, level))
            SelectLevel(level);
        return;
    }
    const auto command = [&](UiCommand ui, std::initializer_list<GameMode> modes) {
        if (isOneOf(mode, modes))
            runCommand(ui);
    };
    // Letters match in either case. Each sends its command only in the listed modes, and S and V
    // also need their allowed flag.
    switch (std::toupper(static_cast<unsigned char>(c))) {
        case 'E':
            command(UiCommand::KeyE, {ModeIndividual, ModeSeries, ModeTraining, ModeOriginalPitcher});
            break;
        case 'F':
            command(UiCommand::KeyF, {ModeIndividual, ModeTraining, ModeOriginalPitcher});
            break;
        case 'H':
            command(UiCommand::KeyH, {ModeIndividual, ModeSeries, ModeOriginalPitcher});
            break;
        case 'K':
            if (isOneOf(mode, {ModeIndividual, ModeSeries, ModeTraining, ModeOriginalPitcher})) {
                // The comment is toggled before the command, so its handler already sees the new
                // commentOn.
                setComment(s_.commentOn == 0);
                runCommand(UiCommand::CommentToggled);
            }
            break;
        case 'L':
            command(UiCommand::KeyL, {ModeIndividual, ModeOriginalPitcher});
            break;
        case 'M':
            command(UiCommand::Memo, {ModeIndividual, ModeSeries, ModeTraining, ModeOriginalPitcher});
            break;
        case 'O':
            command(UiCommand::KeyO, {ModeIndividual, ModeTraining, ModeOriginalPitcher});
            break;
        case 'P':
            command(UiCommand::KeyP, {ModeIndividual, ModeTraining, ModeOriginalPitcher});
            break;
        case 'R':
            command(UiCommand::KeyR, {ModeIndividual, ModeSeries, ModeTraining, ModeOriginalPitcher});
            break;
        case 'S':
            if (s_.allowed.saveReplay)
                command(UiCommand::KeyS, {ModeIndividual, ModeOriginalPitcher});
            break;
        case 'T':
            command(UiCommand::Training, {ModeIndividual, ModeTraining, ModeOriginalPitcher});
            break;
        case 'V':
            if (s_.allowed.resultsChoice) {
                command(UiCommand::KeyV, {ModeIndividual, ModeSeries, ModeTraining, ModeOriginalPitcher});
            }
            break;
        default:
            break;
    }
}

void GameEngine::setSlider(int value) {
    if (waits([this, value] { setSlider(value); }))
        return;
    slider_ = value;
    s_.tickPeriod = value;
    // The fast period is a third of the slider value, rounded half up: 100 gives 33, and 50 gives
    // 17.
    s_.fastTickPeriod = static_cast<std::int32_t>(value / 3.0 + 0.5);
}

void GameEngine::setBallSize(int size) {
    if (waits([this, size] { setBallSize(size); }))
        return;
    // Out-of-range sizes are ignored, which keeps the table reads within 1 to 5.
    if (size < 1 || size > 5)
        return;
    s_.ballSize = static_cast<std::int16_t>(size);
    v_.ballSize = kBallSizes[size];
    v_.ballTop = kBallTops[size];
    touch();
}

void GameEngine::setBallColour(int colourChoice) {
    if (waits([this, colourChoice] { setBallColour(colourChoice); }))
        return;
    if (colourChoice < 1 || colourChoice > 3)
        return;
    // Stored both in the state and in chosenBallColour_, then applied to the balls through
    // paintBalls.
    s_.ballColour = static_cast<std::int32_t>(kBallColours[colourChoice]);
    chosenBallColour_ = kBallColours[colourChoice];
    paintBalls(chosenBallColour_);
}

void GameEngine::setBackground(int background) {
    if (waits([this, background] { setBackground(background); }))
        return;
    if (background < 1 || background > 3)
        return;
    s_.backgroundColour = static_cast<std::int16_t>(background);
    touch();
}

void GameEngine::setComment(bool on) {
    if (waits([this, on] { setComment(on); }))
        return;
    s_.commentOn = on ? 1 : 0;
    // Turning comments off hides the comment, balloon and face at once; turning them on shows none
    // of them here.
    if (!on) {
        v_.commentVisible = false;
        v_.balloonVisible = false;
        v_.commentFaceVisible = false;
    }
    touch();
}

// These flags only change state; unlike the display setters, they do not call touch().
void GameEngine::setSoundOn(bool on) {
    if (waits([this, on] { setSoundOn(on); }))
        return;
    s_.soundOn = on ? 1 : 0;
}

void GameEngine::setRecordResults(bool on) {
    if (waits([this, on] { setRecordResults(on); }))
        return;
    s_.recordResults = on ? 1 : 0;
}

void GameEngine::setPanicMode(bool on) {
    if (waits([this, on] { setPanicMode(on); }))
        return;
    s_.panicMode = on ? 1 : 0;
}

void GameEngine::setTrainingPitch(PitchRecord pitch) {
    if (waits([this, pitch] { setTrainingPitch(pitch); }))
        return;
    s_.pitch = pitch;
}

void GameEngine::setUnlockedLevels(const std::array<bool, 11>& unlocked) {
    if (waits([this, unlocked] { setUnlockedLevels(unlocked); }))
        return;
    s_.unlockedLevels = unlocked;
    touch();
}

}  // namespace zephron::core
