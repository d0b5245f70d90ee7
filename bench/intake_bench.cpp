// Speed of the ranking server's intake on one core: one submission from the query to the
// rewritten page (files read, every check, the SQLite transaction, the page written), and its
// parts on their own. Real games played by the tests' bot; the upload files are put in place
// outside the timing, as the FTP server does that.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "html_page.h"
#include "intake.h"
#include "played_games.h"
#include "sqlite_ranking_store.h"
#include "submission_check.h"
#include "submission_query.h"

using namespace zephron;
using namespace zephron::server;
using namespace zephron::server::test;
namespace fs = std::filesystem;

namespace {

constexpr int kLevel = 5;
constexpr int kGames = 3000;
constexpr const char* kUser = "bench1";

const std::vector<core::ReplayRecord>& games() {
    static const std::vector<core::ReplayRecord> played = PlayGames(kLevel, kGames, kUser, 99);
    return played;
}

std::string summaryOf(const core::ReplayRecord& g, int serial) {
    return SummaryFor(kUser, "5", g.finalScore, serial, "ベンチ" + std::to_string(serial % 100), g.gameDate,
                      "計測用のひとこと");
}

// A fresh server folder for one run, removed afterwards.
struct ServerFolder {
    ServerFolder()
        : root(fs::temp_directory_path() / ("zephron_intake_bench_" + std::to_string(::getpid()))) {
        fs::remove_all(root);
        fs::create_directories(root / "rpyin");
    }
    ~ServerFolder() { fs::remove_all(root); }
    IntakeFolders folders() const { return {(root / "rpyin").string()}; }
    fs::path root;
};

void BM_IntakeSubmission(benchmark::State& state) {
    const auto& played = games();
    ServerFolder folder;
    SqliteRankingStore store((folder.root / "ranking.sqlite").string());
    std::size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const core::ReplayRecord& g = played[i % played.size()];
        const int serial = 1000 + static_cast<int>(i);
        const std::string base = std::string(kUser) + "_5_" + std::to_string(serial);
        std::ofstream(folder.root / "rpyin" / (base + ".RPY"), std::ios::binary) << ReplayBytes(g);
        std::ofstream(folder.root / "rpyin" / (base + ".DAT"), std::ios::binary) << summaryOf(g, serial);
        const std::string query =
            "userid=" + std::string(kUser) + "&level=5&serial=" + std::to_string(serial);
        state.ResumeTiming();
        const IntakeAnswer answer = RunIntake(folder.folders(), store, query);
        if (answer.refusal != Refusal::None) {
            state.SkipWithError(RefusalText(answer.refusal));
            break;
        }
        ++i;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(i));
}
// Each iteration needs a game of its own and a serial of its own (1000-9999).
BENCHMARK(BM_IntakeSubmission)->Iterations(kGames)->Unit(benchmark::kMicrosecond);

void BM_CheckSubmissionOnly(benchmark::State& state) {
    const auto& g = games().front();
    const SubmissionQuery query = *ParseSubmissionQuery("userid=bench1&level=5&serial=1000").query;
    const std::string replay = ReplayBytes(g);
    const std::string summary = summaryOf(g, 1000);
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckSubmission(query, replay, summary));
}
BENCHMARK(BM_CheckSubmissionOnly)->Unit(benchmark::kMicrosecond);

void BM_RankingPageOfHundred(benchmark::State& state) {
    std::vector<RankedEntry> best;
    for (int r = 1; r <= kPublishedRows; ++r)
        best.push_back({r, "ベンチ<" + std::to_string(r) + ">", "計測用のひとこと", 1000 - r, 46000});
    for (auto _ : state)
        benchmark::DoNotOptimize(RankingPageHtml(kLevel, best, 5000));
}
BENCHMARK(BM_RankingPageOfHundred)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
