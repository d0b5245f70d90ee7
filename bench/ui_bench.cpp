// Timing of the window shell: how regular the tick is, what one tick costs with its repaint,
// how fast the window comes up and what it costs while nothing moves. Run by `make bench`
// on the offscreen platform; prints one line per figure.
#include <sys/resource.h>

#include <QApplication>
#include <QEventLoop>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "core/game_engine.h"
#include "core/ports.h"
#include "core/random_source.h"
#include "core/virtual_clock.h"
#include "kit/qt_scheduler.h"
#include "kit/qt_tick_timer.h"
#include "ui/main_window.h"
#include "ui/picture_book.h"

using namespace zephron;
using namespace zephron::core;

namespace {

using Clock = std::chrono::steady_clock;

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Intervals between ticks of the real tick timer at `period`, for `ticks` ticks.
void measureTickRegularity(int period, int ticks) {
    kit::QtTickTimer timer;
    std::vector<double> deviation;
    auto last = Clock::now();
    int seen = -1;
    timer.start(period, [&] {
        const auto now = Clock::now();
        if (seen >= 0) {
            const double ms = std::chrono::duration<double, std::milli>(now - last).count();
            deviation.push_back(std::abs(ms - period));
        }
        last = now;
        if (++seen >= ticks)
            QApplication::quit();
    });
    QApplication::exec();
    timer.stop();
    std::printf("tick %2d ms: |interval - period| median %.3f ms, p99 %.3f ms, max %.3f ms (%d ticks)\n",
                period, percentile(deviation, 0.5), percentile(deviation, 0.99), percentile(deviation, 1.0),
                ticks);
}

}  // namespace

int main(int argc, char* argv[]) {
    const auto processStart = Clock::now();
    QApplication app(argc, argv);
    QTemporaryDir home;

    // The window as the game builds it, with a virtual clock driving the engine so that each
    // tick's work and repaint can be timed on its own.
    VirtualClock clock;
    SilentSound sound;
    RecordingPrompter prompter;
    SeededRandom random(7);
    GameEngine engine({clock, clock, sound, prompter, random});
    ui::PictureBook pictures(QCoreApplication::applicationDirPath() + "/../game/app");
    ui::WindowEnvironment environment;
    environment.programFolder = home.path();
    const auto beforeWindow = Clock::now();
    ui::MainWindow window(engine, pictures, environment);
    ui::DisplayChoices choices;
    choices.comment = true;
    window.load(choices);
    window.show();
    QApplication::processEvents();
    const auto shown = Clock::now();
    std::printf("window shown: %.1f ms after the window was built, %.1f ms after start\n",
                std::chrono::duration<double, std::milli>(shown - beforeWindow).count(),
                std::chrono::duration<double, std::milli>(shown - processStart).count());

    // Idle: no ball in play, the event loop running for two seconds.
    const double cpuBefore = processCpuSeconds();
    QEventLoop idleLoop;
    QTimer::singleShot(2000, &idleLoop, &QEventLoop::quit);
    idleLoop.exec();
    const double cpuIdle = processCpuSeconds() - cpuBefore;
    std::printf("idle: %.2f %% of one core while no ball is in play\n", cpuIdle / 2.0 * 100);

    measureTickRegularity(14, 400);
    measureTickRegularity(5, 800);

    // One tick's work with its repaint, over whole balls of level 10.
    std::array<bool, 11> all;
    all.fill(true);
    engine.setUnlockedLevels(all);
    engine.SelectLevel(10);
    std::vector<double> tickMs;
    for (int ball = 0; ball < 10; ++ball) {
        engine.keyDown(Key::Space);
        engine.keyUp(Key::Space);
        engine.keyDown(Key::Space);
        engine.keyUp(Key::Space);
        clock.runUntil([&] { return engine.state().tickPhase == TickPhase::Flying; }, 5000);
        while (engine.state().tickPhase != TickPhase::Idle ||
               engine.state().ballInPlay == BallInPlay::Pitching) {
            const auto before = clock.ticksRun();
            const auto t0 = Clock::now();
            if (!clock.runUntil([&] { return clock.ticksRun() > before; }, 5000))
                break;
            window.syncView();
            // Rendering the whole window is an upper bound of what the tick's repaint costs.
            const QPixmap frame = window.grab();
            tickMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        clock.runUntilIdle(5000);
    }
    std::printf("tick work with repaint: median %.3f ms, p99 %.3f ms, max %.3f ms (%zu ticks)\n",
                percentile(tickMs, 0.5), percentile(tickMs, 0.99), percentile(tickMs, 1.0), tickMs.size());
    return 0;
}
