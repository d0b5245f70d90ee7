// Which scheduling the tick's pacing thread gets for each answer a system may give (broker
// granting or refusing, direct SCHED_FIFO allowed or not, Windows), and that the tick timer
// asks once, on its own thread, and keeps ticking whatever it got.
#include <gtest/gtest.h>

#if defined(__linux__)
#include <sched.h>
#include <time.h>
#endif

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "kit/busy_watch.h"
#include "kit/qt_tick_timer.h"
#include "kit/realtime_thread.h"

using namespace zephron::kit;

namespace {

// What a fake system answers and what it was asked, kept outside the platform object so a
// test can read it after the timer that owned the platform is gone.
struct FakeSystem {
    // Left empty, brokerLimits answers that no broker is there; a value gives the broker's
    // priority cap and the real-time CPU bound, which test 204 shows capping 30 to 20 and setting
    // the bound to 150000.
    std::optional<BrokerLimits> broker;
    bool brokerGrants = true;
    // When false, limitRealtimeCpu fails and leaves rttimeLimit at -1, and the "RLIMIT_RTTIME
    // cannot be set" case shows the broker is then never asked.
    bool rttimeSettable = true;
    // Returned by directPriorityLimit; at 0 no fifo call is made, and at 3 the pacer is put on
    // FIFO at 3 instead of 11.
    int directLimit = 0;
    bool fifoGranted = true;
    bool timeCritical = false;
    bool hasCpuClock = true;
    // The window thread's CPU time as the fake reports it; a test moves it on to look busy.
    std::atomic<std::int64_t> windowCpuUs{0};

    // Under a mutex: the pacing thread and the test's thread both call the platform.
    std::mutex mutex;
    // Every recorded call in order, compared whole against each case's list, so an extra, missing
    // or reordered call fails the test.
    std::vector<std::string> calls;
    // Stays -1 unless limitRealtimeCpu succeeds, which lets a test tell "never bounded" from any
    // real bound.
    std::int64_t rttimeLimit = -1;
    std::uint64_t brokerThread = 0;
    int brokerPriority = 0;
    int fifoPriority = 0;
    // Counters rather than entries in calls, so they do not alter the expected call lists; after
    // three runs both must be 3, and before any run begun is 0.
    std::atomic<int> resolutionBegun{0};
    std::atomic<int> resolutionEnded{0};
};

// The thread that makes the platform (the test's, the timer's window thread) is "window"; any
// other (the pacing thread) is "pacer". Calls that name a thread say which.
constexpr std::uint64_t kWindowThread = 1;
// Any distinct value serves; every thread other than the one that built the platform maps to it.
constexpr std::uint64_t kPacerThread = 4242;

// Each call that matters is recorded as a string naming the target thread ("broker pacer 11",
// "normal window"); directPriorityLimit, cpuClockOfCallingThread and the resolution calls are not
// recorded.
class FakePlatform final : public RealtimePlatform {
  public:
    // made_ is the building thread, which in the QtTickTimer tests is the test's own thread, the
    // one the timer treats as its window thread.
    explicit FakePlatform(FakeSystem& system) : s_(system), made_(std::this_thread::get_id()) {}
    std::uint64_t currentThreadId() override {
        return std::this_thread::get_id() == made_ ? kWindowThread : kPacerThread;
    }
    void tightenTimerSlack() override { record("slack"); }
    std::optional<BrokerLimits> brokerLimits() override {
        record("limits");
        return s_.broker;
    }
    bool limitRealtimeCpu(std::int64_t us) override {
        record("rttime");
        if (s_.rttimeSettable)
            s_.rttimeLimit = us;
        return s_.rttimeSettable;
    }
    bool brokerMakeRealtime(std::uint64_t thread, int priority) override {
        record("broker " + name(thread) + " " + std::to_string(priority));
        s_.brokerThread = thread;
        s_.brokerPriority = priority;
        return s_.brokerGrants;
    }
    int directPriorityLimit() override { return s_.directLimit; }
    bool scheduleFifo(std::uint64_t thread, int priority) override {
        record("fifo " + name(thread) + " " + std::to_string(priority));
        s_.fifoPriority = priority;
        return s_.fifoGranted;
    }
    bool scheduleNormal(std::uint64_t thread) override {
        record("normal " + name(thread));
        return true;
    }
    // An empty function stands for "cannot watch the window thread", and that case expects no
    // raise of the window thread at all; the lambda reads s_ through this, so it is only valid
    // while this FakePlatform lives.
    std::function<std::chrono::microseconds()> cpuClockOfCallingThread() override {
        if (!s_.hasCpuClock)
            return {};
        return [this] { return std::chrono::microseconds(s_.windowCpuUs.load()); };
    }
    bool raiseToTimeCritical() override {
        record("critical");
        return s_.timeCritical;
    }
    void beginTimerResolution() override { ++s_.resolutionBegun; }
    void endTimerResolution() override { ++s_.resolutionEnded; }

  private:
    // Turns an id back into the word used in the recorded strings; any other id shows as "?", so
    // an expected list would not match it.
    static std::string name(std::uint64_t thread) {
        return thread == kWindowThread ? "window" : thread == kPacerThread ? "pacer" : "?";
    }
    // The lock is needed because the pacing thread records while the test thread may record too.
    void record(const std::string& call) {
        const std::lock_guard<std::mutex> lock(s_.mutex);
        s_.calls.push_back(call);
    }

    FakeSystem& s_;
    const std::thread::id made_;
};

// Its cap of 20 is above the default request of 11, so with these limits the broker is asked at 11
// uncapped.
const BrokerLimits kDesktopBroker{20, 200000};  // RealtimeKit's usual limits

// One scenario: how the fake is set up, and the mode, priority and exact call sequence that
// MakeTickThreadRealtime must produce.
struct Case {
    const char* name;
    std::function<void(FakeSystem&)> setUp;
    TickScheduling mode;
    int priority;
    std::vector<std::string> calls;
};

// The cases trace the fallback order: slack and limits always come first, then the rttime bound
// and the broker, then direct FIFO, then the time-critical request; Normal is what remains when
// each of these fails.
TEST(TickScheduling, FollowsBrokerThenDirectThenWindowsThenNormal) {
    const std::vector<Case> cases = {
        {"broker grants",
         [](FakeSystem& s) { s.broker = kDesktopBroker; },
         TickScheduling::Broker,
         11,
         {"slack", "limits", "rttime", "broker pacer 11"}},
        {"broker caps the priority",
         [](FakeSystem& s) {
             // A cap of 5 below the default 11 makes the broker be asked at 5, and 5 is what is
             // reported.
             s.broker = BrokerLimits{5, 200000};
         },
         TickScheduling::Broker,
         5,
         {"slack", "limits", "rttime", "broker pacer 5"}},
        {"broker refuses, root may set it",
         [](FakeSystem& s) {
             // The broker refuses, and since the direct limit of 99 covers 11, FIFO at 11 is tried
             // next and granted.
             s.broker = kDesktopBroker;
             s.brokerGrants = false;
             s.directLimit = 99;
         },
         TickScheduling::Direct,
         11,
         {"slack", "limits", "rttime", "broker pacer 11", "fifo pacer 11"}},
        {"RLIMIT_RTTIME cannot be set: the broker is not asked",
         [](FakeSystem& s) {
             // With the CPU bound refused, the broker call is skipped altogether and FIFO follows
             // directly after "rttime".
             s.broker = kDesktopBroker;
             s.rttimeSettable = false;
             s.directLimit = 99;
         },
         TickScheduling::Direct,
         11,
         {"slack", "limits", "rttime", "fifo pacer 11"}},
        {"broker allows no real-time priority",
         [](FakeSystem& s) {
             // A cap of 0 means no broker request is made; the direct limit is also 0, so only the
             // time-critical request is tried and it fails, giving Normal.
             s.broker = BrokerLimits{0, 200000};
         },
         TickScheduling::Normal,
         0,
         {"slack", "limits", "critical"}},
        {"no broker, RLIMIT_RTPRIO 3",
         [](FakeSystem& s) { s.directLimit = 3; },
         TickScheduling::Direct,
         3,
         {"slack", "limits", "fifo pacer 3"}},
        {"no broker, no RLIMIT_RTPRIO: nothing is tried",
         [](FakeSystem&) {},
         TickScheduling::Normal,
         0,
         {"slack", "limits", "critical"}},
        {"root without the capability (a container)",
         [](FakeSystem& s) {
             // The limit allows 99 but the FIFO call itself fails, so the code moves on to
             // "critical", which also fails.
             s.directLimit = 99;
             s.fifoGranted = false;
         },
         TickScheduling::Normal,
         0,
         {"slack", "limits", "fifo pacer 11", "critical"}},
        {"Windows",
         [](FakeSystem& s) { s.timeCritical = true; },
         TickScheduling::TimeCritical,
         0,
         {"slack", "limits", "critical"}},
    };
    // Each case gets a fresh FakeSystem, so no calls or results carry over from the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSystem system;
        c.setUp(system);
        FakePlatform platform(system);
        TickSchedulingResult got;
        // Run on a new thread so that currentThreadId reports it as the pacer, which is why the
        // expected strings say "pacer".
        std::thread([&] { got = MakeTickThreadRealtime(platform); }).join();  // as the pacing thread
        EXPECT_EQ(got.mode, c.mode);
        EXPECT_EQ(got.priority, c.priority);
        EXPECT_EQ(system.calls, c.calls);
    }
}

// Checks the order the name promises, CPU bound before the broker request, together with the
// values both receive.
TEST(TickScheduling, BrokerIsToldThisThreadAfterTheRealtimeCpuTimeIsBounded) {
    FakeSystem system;
    system.broker = BrokerLimits{20, 150000};
    FakePlatform platform(system);
    std::thread([&] { MakeTickThreadRealtime(platform, 30); }).join();
    EXPECT_EQ(system.rttimeLimit, 150000);  // what the broker insists on
    EXPECT_EQ(system.brokerThread, kPacerThread);
    EXPECT_EQ(system.brokerPriority, 20);  // asked 30, the broker's maximum is 20
}

// rfind(prefix, 0) == 0 means the line starts with the prefix; because Direct 11 and Direct 3 must
// differ, the priority is part of the text.
TEST(TickScheduling, EachModeHasItsOwnLine) {
    const std::vector<TickSchedulingResult> results = {{TickScheduling::Normal, 0},
                                                       {TickScheduling::Broker, 11},
                                                       {TickScheduling::Direct, 11},
                                                       {TickScheduling::Direct, 3},
                                                       {TickScheduling::TimeCritical, 0}};
    std::set<std::string> lines;
    for (const TickSchedulingResult& r : results) {
        const std::string line = TickSchedulingText(r);
        EXPECT_EQ(line.rfind("タイマーの動作：", 0), 0u) << line;
        lines.insert(line);
    }
    // Equal sizes mean no two results share a line.
    EXPECT_EQ(lines.size(), results.size());
}

// The window thread gets the pacer's priority minus one, never below 0: 11 gives 10, 2 gives 1 and
// 1 gives 0; non-real-time modes give 0.
TEST(TickScheduling, TheWindowThreadGoesJustBelowARealtimePacingThread) {
    const std::vector<std::pair<TickSchedulingResult, int>> cases = {
        {{TickScheduling::Broker, 11}, 10}, {{TickScheduling::Direct, 11}, 10},
        {{TickScheduling::Direct, 2}, 1},   {{TickScheduling::Direct, 1}, 0},
        {{TickScheduling::Normal, 0}, 0},   {{TickScheduling::TimeCritical, 0}, 0},
    };
    for (const auto& [result, window] : cases)
        EXPECT_EQ(WindowThreadPriority(result), window) << TickSchedulingText(result);
}

// The watch is built with 40 ms and 100 ms; "40 ms within a window" at 99 ms is not over, but 41
// ms by 90 ms is over at step 1, so going over needs more than 40 ms.
TEST(BusyWatch, LowersAThreadOnlyWhenOneWindowHoldsMoreThanTheBudget) {
    using std::chrono::microseconds;
    using std::chrono::milliseconds;
    struct Step {
        int atMs;
        int cpuMs;  // the thread's CPU time used so far
    };
    struct WatchCase {
        const char* name;
        std::vector<Step> steps;
        int overAtStep;  // the first step that is over budget, -1 for none
    };
    const std::vector<WatchCase> cases = {
        {"a tick's work, 0.6 ms each 5 ms, for a second", {}, -1},
        {"40 ms within a window is still within budget", {{50, 40}, {99, 40}}, -1},
        {"41 ms within one window", {{50, 20}, {90, 41}}, 1},
        {"busy from the middle of one window into the next", {{60, 0}, {100, 30}, {140, 75}}, 2},
        {"35 ms in each of many windows", {{100, 35}, {200, 70}, {300, 105}, {400, 140}}, -1},
        {"one long stretch seen only at its end", {{10, 0}, {300, 290}}, 1},
    };
    for (const WatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Step> steps = c.steps;
        // The empty case is filled with a step every 5 ms whose CPU is t*6/50 ms in integers: 0 at
        // 5 ms, 6 at 50 ms and 120 at 1000 ms, about 12 ms for each 100 ms.
        if (steps.empty()) {
            for (int t = 5; t <= 1000; t += 5)
                steps.push_back({t, t * 6 / 50});
        }
        BusyWatch watch(milliseconds(40), milliseconds(100));
        // A default time_point is the clock's epoch; only offsets from it are fed in, so the real
        // time never matters.
        const BusyWatch::Clock::time_point start{};
        watch.restart(start, microseconds(0));
        int over = -1;
        // Stops at the first step reported over budget, so over holds that step's index or stays
        // -1.
        for (std::size_t i = 0; i < steps.size() && over < 0; ++i) {
            if (watch.overBudget(start + milliseconds(steps[i].atMs), milliseconds(steps[i].cpuMs)))
                over = static_cast<int>(i);
        }
        EXPECT_EQ(over, c.overAtStep);
    }
}

// Pumps Qt events in slices of up to 5 ms until done holds or limitMs passes, then checks once
// more so a condition met on the last pass still counts.
bool spinUntil(const std::function<bool()>& done, int limitMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Both ways of delivering ticks: the kernel's timer on the window thread (Linux) and the pacing
// thread's hand-over (Windows).
const TickSource kSources[] = {TickSource::Best, TickSource::PacingThread};

const char* sourceName(TickSource source) {
    return source == TickSource::Best ? "kernel timer where there is one" : "pacing thread";
}

// Pairs every case with each of the two sources, case by case, so each scenario runs under both
// ways of ticking.
template <typename Case>
std::vector<std::pair<Case, TickSource>> everySource(const std::vector<Case>& cases) {
    std::vector<std::pair<Case, TickSource>> all;
    for (const Case& c : cases) {
        for (const TickSource source : kSources)
            all.emplace_back(c, source);
    }
    return all;
}

// Declared ahead because the test that loops over the sources comes before its body.
void theBusyWindowThreadIsLowered(TickSource source);

TEST(TickScheduling, TimerAsksOnceAndRaisesTheWindowThreadForEachRunOnly) {
    struct TimerCase {
        const char* name;
        std::function<void(FakeSystem&)> setUp;
        std::vector<std::string> asked;  // once, by the pacing thread
        std::vector<std::string> eachRun;
    };
    const std::vector<TimerCase> cases = {
        {"direct",
         [](FakeSystem& s) { s.directLimit = 99; },
         {"slack", "limits", "fifo pacer 11"},
         {"fifo window 10", "normal window"}},
        {"through the broker",
         [](FakeSystem& s) { s.broker = kDesktopBroker; },
         {"slack", "limits", "rttime", "broker pacer 11"},
         {"broker window 10", "normal window"}},
        {"the window thread's priority would be 0",
         [](FakeSystem& s) { s.directLimit = 1; },
         {"slack", "limits", "fifo pacer 1"},
         {}},
        {"no way to watch the window thread",
         [](FakeSystem& s) {
             s.directLimit = 99;
             s.hasCpuClock = false;
         },
         {"slack", "limits", "fifo pacer 11"},
         {}},
        {"Windows", [](FakeSystem& s) { s.timeCritical = true; }, {"slack", "limits", "critical"}, {}},
    };
    // A fresh FakeSystem per pair; it outlives the timer block, so calls can still be read after
    // the timer is gone.
    for (const auto& [c, source] : everySource(cases)) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(sourceName(source));
        FakeSystem system;
        c.setUp(system);
        std::vector<std::string> expected = c.asked;
        {
            // The timer owns the platform from here on; the platform only refers to system, which
            // outlives the timer.
            QtTickTimer timer(std::make_unique<FakePlatform>(system), TickPriority::AskForRealtime, source);
            for (int run = 0; run < 3; ++run) {
                int ticks = 0;
                // Run 1 uses 5 and the others 1, so the test also covers a run whose argument
                // differs from the one before.
                ASSERT_TRUE(timer.start(run == 1 ? 5 : 1, [&] { ++ticks; }));
                // With the kernel's timer the ticks need not wait for the pacing thread to take
                // the run up; it is given the time to do so.
                ASSERT_TRUE(spinUntil([&] {
                    // resolutionBegun > run waits for this run's own beginTimerResolution, and the
                    // raise is only waited for in cases that expect one.
                    return ticks >= 2 && system.resolutionBegun > run &&
                           (c.eachRun.empty() || timer.windowThreadRaised());
                }));
                timer.stop();
                // Each run adds its raise of the window thread and the restore from stop() after
                // the calls made once by the pacing thread.
                expected.insert(expected.end(), c.eachRun.begin(), c.eachRun.end());
            }
            EXPECT_EQ(timer.windowThreadLoweredRuns(), 0);
        }  // the pacing thread has ended here
        // Compared only after the timer is destroyed, so anything recorded while it shuts down is
        // included as well.
        EXPECT_EQ(system.calls, expected);
        EXPECT_EQ(system.resolutionBegun, 3);  // once a run, each ticked
        EXPECT_EQ(system.resolutionEnded, 3);
    }
}

TEST(TickScheduling, AWindowThreadThatKeepsACoreBusyIsLoweredAndTheTickGoesOn) {
    for (const TickSource source : kSources)
        theBusyWindowThreadIsLowered(source);
}

// With a direct limit of 99 the pacer gets FIFO 11 and the window thread FIFO 10.
void theBusyWindowThreadIsLowered(TickSource source) {
    SCOPED_TRACE(sourceName(source));
    FakeSystem system;
    system.directLimit = 99;
    QtTickTimer timer(std::make_unique<FakePlatform>(system), TickPriority::AskForRealtime, source);
    int ticks = 0;
    bool busy = false;
    ASSERT_TRUE(timer.start(2, [&] {
        ++ticks;
        // A tick once the thread is raised takes 50 ms of CPU: more than the budget of a window.
        if (!busy && timer.windowThreadRaised()) {
            busy = true;
            // windowCpuUs is in microseconds, so this adds 50 ms to what the fake's CPU clock
            // reports.
            system.windowCpuUs += 50000;
        }
    }));
    // Waits for the watch to lower the thread once and for ticks to reach 10, which shows the tick
    // went on after the lowering.
    ASSERT_TRUE(spinUntil([&] { return timer.windowThreadLoweredRuns() == 1 && ticks >= 10; }));
    timer.stop();
    const std::vector<std::string> lowered = {"slack", "limits", "fifo pacer 11", "fifo window 10",
                                              "normal window"};
    EXPECT_EQ(system.calls, lowered) << "lowered once, by the watch; stop() finds nothing to lower";

    // The next run starts raised again.
    ticks = 0;
    ASSERT_TRUE(timer.start(2, [&] { ++ticks; }));
    ASSERT_TRUE(spinUntil([&] { return ticks >= 3 && timer.windowThreadRaised(); }));
    timer.stop();
    // The second run adds exactly two calls, "fifo window 10" for its raise and "normal window"
    // from stop(), so no second asking happens.
    EXPECT_EQ(system.calls.size(), lowered.size() + 2);
    EXPECT_EQ(system.calls.back(), "normal window");
    // The count of lowered runs carries across runs and stays 1, since the second run was not
    // busy.
    EXPECT_EQ(timer.windowThreadLoweredRuns(), 1);
}

// A broker and a direct limit are both on offer, yet with TickPriority::Normal only "slack" may be
// recorded.
TEST(TickScheduling, NormalPriorityTimerAsksForNothingAndStillTicks) {
    FakeSystem system;
    system.broker = kDesktopBroker;
    system.directLimit = 99;
    {
        QtTickTimer timer(std::make_unique<FakePlatform>(system), TickPriority::Normal);
        int ticks = 0;
        ASSERT_TRUE(timer.start(1, [&] { ++ticks; }));
        ASSERT_TRUE(spinUntil([&] { return ticks >= 3; }));
        timer.stop();
        EXPECT_EQ(timer.scheduling().mode, TickScheduling::Normal);
    }
    EXPECT_EQ(system.calls, (std::vector<std::string>{"slack"}));
}

// scheduling() alone must give the result before start(), without beginning a timer resolution.
TEST(TickScheduling, SchedulingIsKnownBeforeTheFirstRun) {
    FakeSystem system;
    system.broker = kDesktopBroker;
    QtTickTimer timer(std::make_unique<FakePlatform>(system), TickPriority::AskForRealtime);
    const TickSchedulingResult got = timer.scheduling();  // makes the thread, parked
    EXPECT_EQ(got.mode, TickScheduling::Broker);
    EXPECT_EQ(got.priority, kPacingRealtimePriority);
    EXPECT_EQ(system.resolutionBegun, 0);  // no run: the resolution is left alone
}

#if defined(__linux__)
// The window thread's own scheduling as the kernel reports it: the policy and its priority.
std::pair<int, int> callingThreadScheduling() {
    // The argument 0 means the calling thread, for both sched_getparam and sched_getscheduler.
    sched_param param{};
    ::sched_getparam(0, &param);
    // SCHED_RESET_ON_FORK is masked off so the policy compares equal to SCHED_FIFO or SCHED_OTHER
    // whether or not that flag was set.
    return {::sched_getscheduler(0) & ~SCHED_RESET_ON_FORK, param.sched_priority};
}

// Spins on the thread's own CPU clock, so it uses the given amount of CPU; sleeping would not add
// to the CPU time the watch reads.
void burnCpu(std::chrono::milliseconds amount) {
    const auto cpuNow = [] {
        timespec now{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
    };
    const auto until = cpuNow() + amount;
    while (cpuNow() < until) {
    }
}

void theWindowThreadIsRealtimeWhileARunLasts(TickSource source);

// On this machine's own scheduler, where the test may set SCHED_FIFO (root or RLIMIT_RTPRIO).
TEST(TickScheduling, OnThisSystemTheWindowThreadIsRealtimeOnlyWhileARunLasts) {
    for (const TickSource source : kSources)
        theWindowThreadIsRealtimeWhileARunLasts(source);
}

void theWindowThreadIsRealtimeWhileARunLasts(TickSource source) {
    SCOPED_TRACE(sourceName(source));
    QtTickTimer timer(SystemRealtimePlatform(), TickPriority::AskForRealtime, source);
    const TickSchedulingResult got = timer.scheduling();
    // Skipped rather than failed on machines where neither the broker nor direct FIFO is granted.
    if (got.mode != TickScheduling::Direct && got.mode != TickScheduling::Broker)
        GTEST_SKIP() << "real-time scheduling is not granted here: " << TickSchedulingText(got);
    const int windowPriority = WindowThreadPriority(got);
    // Requires the thread to start as ordinary, so a FIFO seen later can only come from the run.
    ASSERT_EQ(callingThreadScheduling().first, SCHED_OTHER);

    // The ticks from the moment the pacing thread has raised this thread.
    std::vector<std::pair<int, int>> seen;
    ASSERT_TRUE(timer.start(5, [&] {
        // Records from the first tick after the raise, and once recording has begun keeps going
        // whatever the flag says.
        if (!seen.empty() || timer.windowThreadRaised())
            seen.push_back(callingThreadScheduling());
    }));
    ASSERT_TRUE(spinUntil([&] { return seen.size() >= 5; }));
    timer.stop();
    EXPECT_EQ(callingThreadScheduling().first, SCHED_OTHER) << "lowered by stop()";
    // Every recorded tick must run as FIFO at the window priority, one below the pacer's.
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].first, SCHED_FIFO) << "tick " << i;
        EXPECT_EQ(seen[i].second, windowPriority) << "tick " << i;
    }

    // A tick that keeps the core for 60 ms: the ticks after it run at ordinary priority.
    seen.clear();
    // The second recorded tick burns 60 ms of CPU, so the first recorded tick is FIFO and the
    // later ones should be ordinary.
    ASSERT_TRUE(timer.start(5, [&] {
        if (seen.empty() && !timer.windowThreadRaised())
            return;
        seen.push_back(callingThreadScheduling());
        if (seen.size() == 2)
            burnCpu(std::chrono::milliseconds(60));
    }));
    ASSERT_TRUE(spinUntil([&] { return seen.size() >= 8; }));
    timer.stop();
    // Exactly one lowering over both runs on this timer: the first run must not have been lowered.
    EXPECT_EQ(timer.windowThreadLoweredRuns(), 1);
    EXPECT_EQ(seen[0].first, SCHED_FIFO);
    EXPECT_EQ(seen.back().first, SCHED_OTHER);
    EXPECT_EQ(callingThreadScheduling().first, SCHED_OTHER);
}
#endif

}  // namespace
