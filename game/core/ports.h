// The small interfaces through which time, sound and dialogs reach the game core.
// The window shell plugs in real ones; tests and tools plug in a virtual clock.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zephron::core {

// A periodic high-resolution tick (the multimedia timer's place).
class TickTimer {
  public:
    virtual ~TickTimer() = default;
    // The shortest and longest period the timer supports, in milliseconds.
    virtual int minPeriod() const = 0;
    virtual int maxPeriod() const = 0;
    // Starts calling `onTick` every `periodMs`; false when no timer could be created.
    virtual bool start(int periodMs, std::function<void()> onTick) = 0;
    virtual void stop() = 0;
};

// One-shot timed steps: the windup frames, waits and the window timers.
class Scheduler {
  public:
    using Id = std::uint64_t;
    virtual ~Scheduler() = default;
    virtual Id after(int delayMs, std::function<void()> step) = 0;
    virtual void cancel(Id id) = 0;
};

enum class SoundEffect { Swing = 0, Homerun = 1, Kyoda = 2, Hit = 3, Hebo = 4, Kansei = 5 };

class SoundPlayer {
  public:
    virtual ~SoundPlayer() = default;
    // Ball sound 0 normal, 1 up, 2 down, played at `frequencyHz`.
    virtual void playBall(int ballSound, int frequencyHz) = 0;
    virtual void playEffect(SoundEffect effect) = 0;
};

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, YesNo, YesNoCancel, OkCancel };
enum class MessageAnswer { Ok, Yes, No, Cancel };

struct Message {
    std::string title;
    std::string text;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    bool systemModal = false;
};

class Prompter {
  public:
    virtual ~Prompter() = default;
    virtual MessageAnswer ask(const Message& message) = 0;
};

// Implementations that do nothing, for headless runs.
class SilentSound final : public SoundPlayer {
  public:
    void playBall(int, int) override {}
    void playEffect(SoundEffect) override {}
};

// Answers every message with its first button and remembers what was shown.
class RecordingPrompter final : public Prompter {
  public:
    MessageAnswer ask(const Message& message) override {
        shown.push_back(message);
        switch (message.buttons) {
            case MessageButtons::YesNo:
            case MessageButtons::YesNoCancel:
                return nextAnswer.value_or(MessageAnswer::Yes);
            default:
                return MessageAnswer::Ok;
        }
    }
    std::vector<Message> shown;
    std::optional<MessageAnswer> nextAnswer;
};

}  // namespace zephron::core
