// Timing of the window shell: how regular the tick is next to a plain kernel timer at the same
// period (with and without real-time scheduling), what one tick costs with its repaint, how fast
// the window comes up and what it costs while nothing moves. Run by `make bench` on the offscreen
// platform; prints one line per figure. Linux only (the yardstick is a timerfd).
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include "core/game_engine.h"
#include "core/ports.h"
#include "core/random_source.h"
#include "core/virtual_clock.h"
#include "kit/qt_scheduler.h"
#include "kit/qt_tick_timer.h"
#include "kit/realtime_thread.h"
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

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Spread {
    double p50 = 0;
    double p99 = 0;
    double max = 0;
};

// |interval - period| of successive wake-ups, in milliseconds.
Spread spreadOf(const std::vector<Clock::time_point>& wakes, int period) {
    std::vector<double> deviation;
    for (std::size_t i = 1; i < wakes.size(); ++i) {
        const double ms = std::chrono::duration<double, std::milli>(wakes[i] - wakes[i - 1]).count();
        deviation.push_back(std::abs(ms - period));
    }
    return {percentile(deviation, 0.5), percentile(deviation, 0.99), percentile(deviation, 1.0)};
}

// A plain kernel timer (timerfd) at the same period, on a thread of its own: what the machine
// itself delivers, the yardstick for the game's tick. `realtime` asks for the same SCHED_FIFO
// priority the tick asks for; `granted` says whether it got it.
class KernelTimerRun {
  public:
    KernelTimerRun(int period, int ticks, bool realtime) : wakes_(static_cast<std::size_t>(ticks)) {
        thread_ = std::thread([this, period, realtime] { run(period, realtime); });
    }
    ~KernelTimerRun() {
        if (thread_.joinable())
            thread_.join();
    }
    const std::vector<Clock::time_point>& wakes() {
        if (thread_.joinable())
            thread_.join();
        return wakes_;
    }
    bool granted() const { return granted_; }
    double cpuSeconds() const { return cpuSeconds_; }  // once wakes() has returned

  private:
    void run(int period, bool realtime) {
        ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        if (realtime) {
            sched_param param{};
            param.sched_priority = kit::kTickRealtimePriority;
            granted_ = ::sched_setscheduler(0, SCHED_FIFO, &param) == 0;
        }
        const int fd = ::timerfd_create(CLOCK_MONOTONIC, 0);
        itimerspec interval{};
        interval.it_interval.tv_nsec = period * 1000000L;
        interval.it_value = interval.it_interval;
        ::timerfd_settime(fd, 0, &interval, nullptr);
        for (auto& wake : wakes_) {
            std::uint64_t expirations = 0;
            if (::read(fd, &expirations, sizeof expirations) != static_cast<ssize_t>(sizeof expirations))
                break;
            wake = Clock::now();
        }
        ::close(fd);
        rusage usage{};
        ::getrusage(RUSAGE_THREAD, &usage);
        cpuSeconds_ = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }

    std::vector<Clock::time_point> wakes_;
    bool granted_ = false;
    double cpuSeconds_ = 0;
    std::thread thread_;
};

// The game's tick and the kernel timer at one period, at the same time (so both see the same
// load), each with or without real-time scheduling. The tick is timed where its work runs: on
// the window thread, as the player sees it.
void compareWithKernelTimer(int period, int ticks, bool realtime) {
    kit::QtTickTimer timer(kit::SystemRealtimePlatform(),
                           realtime ? kit::TickPriority::AskForRealtime : kit::TickPriority::Normal);
    const kit::TickSchedulingResult scheduling = timer.scheduling();
    std::vector<Clock::time_point> gameWakes;
    gameWakes.reserve(static_cast<std::size_t>(ticks));
    const double cpuBefore = processCpuSeconds();
    const auto wallBefore = Clock::now();
    KernelTimerRun kernel(period, ticks, realtime);
    timer.start(period, [&] {
        gameWakes.push_back(Clock::now());
        if (static_cast<int>(gameWakes.size()) >= ticks)
            QApplication::quit();
    });
    QApplication::exec();
    timer.stop();
    const Spread kernelSpread = spreadOf(kernel.wakes(), period);
    // The game's share only: the process's time less the kernel timer's thread.
    const double cpu = (processCpuSeconds() - cpuBefore - kernel.cpuSeconds()) /
                       std::chrono::duration<double>(Clock::now() - wallBefore).count() * 100;
    const Spread game = spreadOf(gameWakes, period);
    const char* mode = !realtime                                        ? "normal   "
                       : scheduling.mode == kit::TickScheduling::Normal ? "rt refused"
                                                                        : "real-time";
    std::printf(
        "tick %2d ms %s: game p50 %.3f p99 %.3f max %.3f | kernel%s p50 %.3f p99 %.3f max %.3f | "
        "p99 ratio game/kernel %.2f | game cpu %.1f %% (%d ticks)\n",
        period, mode, game.p50, game.p99, game.max, realtime && !kernel.granted() ? " (rt refused)" : "",
        kernelSpread.p50, kernelSpread.p99, kernelSpread.max,
        kernelSpread.p99 > 0 ? game.p99 / kernelSpread.p99 : 0.0, cpu, ticks);
    std::fflush(stdout);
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

    {
        kit::QtTickTimer probe;
        std::printf("%s\n", kit::TickSchedulingText(probe.scheduling()).c_str());
    }
    for (const int period : {14, 5}) {
        const int ticks = period == 14 ? 700 : 2000;
        compareWithKernelTimer(period, ticks, false);
        compareWithKernelTimer(period, ticks, true);
    }

    // One tick's work with its repaint, over whole balls of level 10.
    std::array<bool, 11> all;
    all.fill(true);
    engine.setUnlockedLevels(all);
    engine.SelectLevel(10);
    std::vector<double> tickMs;
    std::vector<double> tickCpuMs;
    std::vector<double> fieldTickCpuMs;
    QPixmap surface(window.size());
    QWidget& field = *window.playField();
    QPixmap fieldSurface(field.size());
    for (int ball = 0; ball < 10; ++ball) {
        engine.keyDown(Key::Space);
        engine.keyUp(Key::Space);
        engine.keyDown(Key::Space);
        engine.keyUp(Key::Space);
        clock.runUntil([&] { return engine.state().tickPhase == TickPhase::Flying; }, 5000);
        while (engine.state().tickPhase != TickPhase::Idle ||
               engine.state().ballInPlay == BallInPlay::Pitching) {
            const auto before = clock.ticksRun();
            const double cpu0 = threadCpuMs();
            const auto t0 = Clock::now();
            if (!clock.runUntil([&] { return clock.ticksRun() > before; }, 5000))
                break;
            window.syncView();
            const double work = threadCpuMs() - cpu0;
            // Rendering the whole window is an upper bound of what the tick's repaint costs. It
            // goes into one surface kept from tick to tick, as the window's backing store is:
            // a new window-sized pixmap for each tick would time its allocation too.
            window.render(&surface);
            tickMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            tickCpuMs.push_back(threadCpuMs() - cpu0);
            // What a tick redraws in play: the field (the labels only when their text changes).
            const double fieldStart = threadCpuMs();
            field.render(&fieldSurface);
            fieldTickCpuMs.push_back(work + threadCpuMs() - fieldStart);
        }
        clock.runUntilIdle(5000);
    }
    // Wall time includes any moment the thread was not running; CPU time is the work alone.
    std::printf(
        "tick work with repaint: median %.3f ms, p99 %.3f ms, max %.3f ms | cpu median %.3f ms, p99 %.3f ms "
        "(%zu ticks)\n",
        percentile(tickMs, 0.5), percentile(tickMs, 0.99), percentile(tickMs, 1.0),
        percentile(tickCpuMs, 0.5), percentile(tickCpuMs, 0.99), tickMs.size());
    std::printf("tick work with the field's repaint: cpu median %.3f ms, p99 %.3f ms\n",
                percentile(fieldTickCpuMs, 0.5), percentile(fieldTickCpuMs, 0.99));
    return 0;
}
