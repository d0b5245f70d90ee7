// Which scheduling the tick's pacing thread gets for each answer a system may give (broker
// granting or refusing, direct SCHED_FIFO allowed or not, Windows), and that the tick timer
// asks once, on its own thread, and keeps ticking whatever it got.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kit/qt_tick_timer.h"
#include "kit/realtime_thread.h"

using namespace zephron::kit;

namespace {

// What a fake system answers and what it was asked, kept outside the platform object so a
// test can read it after the timer that owned the platform is gone.
struct FakeSystem {
    std::optional<BrokerLimits> broker;
    bool brokerGrants = true;
    bool rttimeSettable = true;
    int directLimit = 0;
    bool fifoGranted = true;
    bool timeCritical = false;

    std::vector<std::string> calls;
    std::int64_t rttimeLimit = -1;
    std::uint64_t brokerThread = 0;
    int brokerPriority = 0;
    int fifoPriority = 0;
    int resolutionBegun = 0;
    int resolutionEnded = 0;
};

class FakePlatform final : public RealtimePlatform {
  public:
    explicit FakePlatform(FakeSystem& system) : s_(system) {}
    std::uint64_t currentThreadId() override { return 4242; }
    void tightenTimerSlack() override { s_.calls.push_back("slack"); }
    std::optional<BrokerLimits> brokerLimits() override {
        s_.calls.push_back("limits");
        return s_.broker;
    }
    bool limitRealtimeCpu(std::int64_t us) override {
        s_.calls.push_back("rttime");
        if (s_.rttimeSettable)
            s_.rttimeLimit = us;
        return s_.rttimeSettable;
    }
    bool brokerMakeRealtime(std::uint64_t thread, int priority) override {
        s_.calls.push_back("broker");
        s_.brokerThread = thread;
        s_.brokerPriority = priority;
        return s_.brokerGrants;
    }
    int directPriorityLimit() override { return s_.directLimit; }
    bool scheduleFifo(int priority) override {
        s_.calls.push_back("fifo");
        s_.fifoPriority = priority;
        return s_.fifoGranted;
    }
    bool raiseToTimeCritical() override {
        s_.calls.push_back("critical");
        return s_.timeCritical;
    }
    void beginTimerResolution() override { ++s_.resolutionBegun; }
    void endTimerResolution() override { ++s_.resolutionEnded; }

  private:
    FakeSystem& s_;
};

const BrokerLimits kDesktopBroker{20, 200000};  // RealtimeKit's usual limits

struct Case {
    const char* name;
    std::function<void(FakeSystem&)> setUp;
    TickScheduling mode;
    int priority;
    std::vector<std::string> calls;
};

TEST(TickScheduling, FollowsBrokerThenDirectThenWindowsThenNormal) {
    const std::vector<Case> cases = {
        {"broker grants",
         [](FakeSystem& s) { s.broker = kDesktopBroker; },
         TickScheduling::Broker,
         10,
         {"slack", "limits", "rttime", "broker"}},
        {"broker caps the priority",
         [](FakeSystem& s) {
             s.broker = BrokerLimits{5, 200000};
         },
         TickScheduling::Broker,
         5,
         {"slack", "limits", "rttime", "broker"}},
        {"broker refuses, root may set it",
         [](FakeSystem& s) {
             s.broker = kDesktopBroker;
             s.brokerGrants = false;
             s.directLimit = 99;
         },
         TickScheduling::Direct,
         10,
         {"slack", "limits", "rttime", "broker", "fifo"}},
        {"RLIMIT_RTTIME cannot be set: the broker is not asked",
         [](FakeSystem& s) {
             s.broker = kDesktopBroker;
             s.rttimeSettable = false;
             s.directLimit = 99;
         },
         TickScheduling::Direct,
         10,
         {"slack", "limits", "rttime", "fifo"}},
        {"broker allows no real-time priority",
         [](FakeSystem& s) {
             s.broker = BrokerLimits{0, 200000};
         },
         TickScheduling::Normal,
         0,
         {"slack", "limits", "critical"}},
        {"no broker, RLIMIT_RTPRIO 3",
         [](FakeSystem& s) { s.directLimit = 3; },
         TickScheduling::Direct,
         3,
         {"slack", "limits", "fifo"}},
        {"no broker, no RLIMIT_RTPRIO: nothing is tried",
         [](FakeSystem&) {},
         TickScheduling::Normal,
         0,
         {"slack", "limits", "critical"}},
        {"root without the capability (a container)",
         [](FakeSystem& s) {
             s.directLimit = 99;
             s.fifoGranted = false;
         },
         TickScheduling::Normal,
         0,
         {"slack", "limits", "fifo", "critical"}},
        {"Windows",
         [](FakeSystem& s) { s.timeCritical = true; },
         TickScheduling::TimeCritical,
         0,
         {"slack", "limits", "critical"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSystem system;
        c.setUp(system);
        FakePlatform platform(system);
        const TickSchedulingResult got = MakeTickThreadRealtime(platform);
        EXPECT_EQ(got.mode, c.mode);
        EXPECT_EQ(got.priority, c.priority);
        EXPECT_EQ(system.calls, c.calls);
    }
}

TEST(TickScheduling, BrokerIsToldThisThreadAfterTheRealtimeCpuTimeIsBounded) {
    FakeSystem system;
    system.broker = BrokerLimits{20, 150000};
    FakePlatform platform(system);
    MakeTickThreadRealtime(platform, 30);
    EXPECT_EQ(system.rttimeLimit, 150000);  // what the broker insists on
    EXPECT_EQ(system.brokerThread, 4242u);
    EXPECT_EQ(system.brokerPriority, 20);  // asked 30, the broker's maximum is 20
}

TEST(TickScheduling, EachModeHasItsOwnLine) {
    const std::vector<TickSchedulingResult> results = {{TickScheduling::Normal, 0},
                                                       {TickScheduling::Broker, 10},
                                                       {TickScheduling::Direct, 10},
                                                       {TickScheduling::Direct, 3},
                                                       {TickScheduling::TimeCritical, 0}};
    std::set<std::string> lines;
    for (const TickSchedulingResult& r : results) {
        const std::string line = TickSchedulingText(r);
        EXPECT_EQ(line.rfind("タイマーの動作：", 0), 0u) << line;
        lines.insert(line);
    }
    EXPECT_EQ(lines.size(), results.size());
}

bool spinUntil(const std::function<bool()>& done, int limitMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

TEST(TickScheduling, TimerAsksOnceAndBracketsEveryRunWithTheTimerResolution) {
    FakeSystem system;
    system.directLimit = 99;
    {
        QtTickTimer timer(std::make_unique<FakePlatform>(system), TickPriority::AskForRealtime);
        for (int run = 0; run < 3; ++run) {
            int ticks = 0;
            ASSERT_TRUE(timer.start(run == 1 ? 5 : 1, [&] { ++ticks; }));
            ASSERT_TRUE(spinUntil([&] { return ticks >= 2; }));
            timer.stop();
        }
        EXPECT_EQ(timer.scheduling().mode, TickScheduling::Direct);
    }  // the pacing thread has ended here
    EXPECT_EQ(system.calls, (std::vector<std::string>{"slack", "limits", "fifo"}));
    EXPECT_EQ(system.resolutionBegun, 3);  // once a run, each ticked
    EXPECT_EQ(system.resolutionEnded, 3);
}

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

TEST(TickScheduling, SchedulingIsKnownBeforeTheFirstRun) {
    FakeSystem system;
    system.broker = kDesktopBroker;
    QtTickTimer timer(std::make_unique<FakePlatform>(system), TickPriority::AskForRealtime);
    const TickSchedulingResult got = timer.scheduling();  // makes the thread, parked
    EXPECT_EQ(got.mode, TickScheduling::Broker);
    EXPECT_EQ(got.priority, 10);
    EXPECT_EQ(system.resolutionBegun, 0);  // no run: the resolution is left alone
}

}  // namespace
