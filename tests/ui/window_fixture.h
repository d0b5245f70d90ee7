// The main window on a headless engine: a virtual clock drives the ticks and timed steps,
// messages are recorded instead of shown, settings writes are collected.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <memory>
#include <utility>
#include <vector>

#include "app/parts.h"
#include "core/game_engine.h"
#include "core/virtual_clock.h"
#include "ui/main_window.h"
#include "ui/picture_book.h"

namespace zephron::ui {

// Each test gets a fresh engine and window through SetUp, built on a temporary program folder that
// holds no assets.
class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The virtual clock fills two of the service slots, so both time and the timed steps
        // follow advance and runUntil.
        engine_ = std::make_unique<core::GameEngine>(
            core::GameServices{clock_, clock_, sound_, prompter_, random_});
        ui::WindowEnvironment env;
        env.programFolder = folder_.path();
        // Each settings write is appended to stored_ instead of going to disk, so tests can check
        // the keys and their order.
        env.storeSetting = [this](int key, const std::string& value) { stored_.emplace_back(key, value); };
        env.tickSchedulingText = [] {
            return QStringLiteral("タイマーの動作：リアルタイム（SCHED_FIFO、優先度 10）");
        };
        // The window keeps the engine and the picture book that are passed to it. Members are
        // destroyed in reverse order, so window_ goes before engine_ and pictures_.
        window_ = std::make_unique<MainWindow>(*engine_, pictures_, env);
        // Every part's entries, as the program registers them before it wires the parts.
        app::RegisterMenuEntries(*window_);
        // The command handler is set after the window exists because it forwards to window_.
        engine_->setCommandHandler([this](core::UiCommand c) { window_->command(c); });
        window_->load(ui::DisplayChoices{});
        window_->show();
    }

    core::GameEngine& engine() { return *engine_; }
    const core::GameState& state() { return engine_->state(); }
    MainWindow& window() { return *window_; }
    QWidget* form() { return window_->centralWidget(); }

    // Moves time on and shows what it changed.
    void advance(int ms) {
        clock_.advance(ms);
        window_->syncView();
    }
    // Returns whether the condition was met within limitMs of virtual time (20 s by default); the
    // view is synced even when the limit runs out.
    bool runUntil(const std::function<bool()>& done, int limitMs = 20000) {
        const bool ok = clock_.runUntil(done, limitMs);
        window_->syncView();
        return ok;
    }

    // Sent straight to the central widget with the synchronous sendEvent, so it does not depend on
    // keyboard focus.
    void press(Qt::Key key, const QString& text = {}) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(form(), &e);
    }
    void release(Qt::Key key, const QString& text = {}) {
        QKeyEvent e(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(form(), &e);
    }
    void tap(Qt::Key key, const QString& text = {}) {
        press(key, text);
        release(key, text);
    }

    // Declared first so that it exists before pictures_ uses its path, since members are built in
    // declaration order.
    QTemporaryDir folder_;
    core::VirtualClock clock_;
    core::SilentSound sound_;
    core::RecordingPrompter prompter_;
    // A fixed seed, so every run of a test sees the same random sequence.
    core::SeededRandom random_{11};
    ui::PictureBook pictures_{QDir(folder_.path()).filePath("no-assets")};
    std::unique_ptr<core::GameEngine> engine_;
    std::unique_ptr<MainWindow> window_;
    // Key and value pairs in the order the window stored them.
    std::vector<std::pair<int, std::string>> stored_;
};

}  // namespace zephron::ui
