// zpsim: plays games headless under a virtual clock, for checking and showing the engine.
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "core/replay_file.h"
#include "pitchers/model/original_pitcher.h"
#include "sim/game_bot.h"

using namespace zephron::core;

namespace {

void printUsage(std::ostream& out) {
    out << "usage: zpsim --level L --games N [--seed S] [--out DIR]\n"
           "       zpsim --pitcher FILE.PIT --games N [--seed S] [--out DIR]\n"
           "Plays N games at level L (1-10), or against the original pitcher of a pitcher\n"
           "file, with a bot that swings at random moments and prints each game's final\n"
           "score; --out saves DIR/game-N.rpy per game (with the pitcher as record 2).\n";
}

// The whole text must be a number: "12x" is rejected, and stoll throws on text that is not a
// number or is out of range, which is also treated as a failure.
bool parseInt(const std::string& text, long long& value) {
    try {
        std::size_t used = 0;
        value = std::stoll(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // A level of 0 means that no --level was given; the seed defaults to 1.
    long long level = 0, games = 0, seed = 1;
    std::string outDir;
    std::string pitcherFile;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            printUsage(std::cout);
            return 0;
        }
        const bool hasValue = i + 1 < argc;
        // A missing or non-numeric value is not skipped; the option falls through to the
        // bad-argument branch.
        if (arg == "--level" && hasValue && parseInt(argv[i + 1], level)) {
            ++i;
        } else if (arg == "--games" && hasValue && parseInt(argv[i + 1], games)) {
            ++i;
        } else if (arg == "--seed" && hasValue && parseInt(argv[i + 1], seed)) {
            ++i;
        } else if (arg == "--pitcher" && hasValue) {
            pitcherFile = argv[++i];
        } else if (arg == "--out" && hasValue) {
            outDir = argv[++i];
        } else {
            std::cerr << "zpsim: bad argument " << arg << "\n";
            printUsage(std::cerr);
            return 2;
        }
    }
    const bool againstPitcher = !pitcherFile.empty();
    // --pitcher excludes --level, but --level 0 reads as no level and is accepted.
    if (againstPitcher && level != 0) {
        std::cerr << "zpsim: --level and --pitcher exclude each other\n";
        return 2;
    }
    std::optional<zephron::pitchers::PitcherRecord> pitcher;
    if (againstPitcher) {
        const zephron::pitchers::PitcherFileRead read =
            zephron::pitchers::ReadPlayablePitcherFile(pitcherFile);
        if (!read.record) {
            std::cerr << "zpsim: " << pitcherFile << ": " << read.problem << "\n";
            return 2;
        }
        pitcher = read.record;
        // A game against a pitcher always runs at level 1, which also lets the range check below
        // pass.
        level = 1;
    }
    // A level from 1 to 10 and at least one game are needed; a missing --games leaves 0 and fails
    // here.
    if (level < 1 || level > 10 || games < 1) {
        printUsage(std::cerr);
        return 2;
    }
    if (!outDir.empty()) {
        std::error_code ec;
        // With an error code this call reports failure without throwing, and an existing directory
        // is not an error.
        std::filesystem::create_directories(pathFromUtf8(outDir), ec);
        if (ec) {
            std::cerr << "zpsim: cannot create " << outDir << ": " << ec.message() << "\n";
            return 2;
        }
    }

    VirtualClock clock;
    SilentSound sound;
    RecordingPrompter prompter;
    SeededRandom random(static_cast<std::uint64_t>(seed));
    GameEngine engine({clock, clock, sound, prompter, random});
    engine.LoadWindow();
    // Every level is open to the simulator.
    std::array<bool, 11> all;
    all.fill(true);
    engine.setUnlockedLevels(all);
    engine.SelectLevel(static_cast<int>(level));
    zephron::pitchers::OriginalPitcher holder;
    // The pitch source must be set before PlayPitcher, which loads the chosen pitcher into the
    // same holder.
    engine.setPitchSource(&holder);
    if (pitcher)
        zephron::pitchers::PlayPitcher(engine, holder, *pitcher);
    // The bot's seed is derived from the game seed, for example seed 1 gives 7920, so the bot
    // draws different numbers from the engine's generator.
    zephron::sim::GameBot bot(engine, clock, static_cast<std::uint64_t>(seed) * 7919u + 1);

    for (long long g = 1; g <= games; ++g) {
        // A game that gets stuck exits with 1, which keeps it apart from the argument and file
        // errors that return 2.
        if (!bot.playGame()) {
            std::cerr << "zpsim: game " << g << " got stuck\n";
            return 1;
        }
        // The engine's replay now holds the game that just ended, and it is read before the next
        // game starts.
        const ReplayRecord& record = engine.replay();
        if (pitcher)
            std::cout << "game " << g << ": pitcher " << pitcher->trimmedName() << ", final score "
                      << record.finalScore << "\n";
        else
            std::cout << "game " << g << ": level " << level << ", final score " << record.finalScore << "\n";
        if (!outDir.empty()) {
            // Game 3 with --out runs is saved as runs/game-3.rpy.
            const std::string path = outDir + "/game-" + std::to_string(g) + ".rpy";
            // The holder's current pitcher is saved with the replay; a failed write stops the run
            // with 2.
            if (!WriteReplayFile(path, ReplayFile{record, holder.currentPitcherRecord()})) {
                std::cerr << "zpsim: cannot write " << path << "\n";
                return 2;
            }
        }
    }
    return 0;
}
