// frmmain, the game's main window: labels, the speed slider, the play field, the five-panel
// status bar and the menu bar. It renders the engine's view state and forwards keys, mouse,
// slider and menus to the engine; the rules stay in the engine.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QSlider>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/game_engine.h"
#include "core/settings_engine.h"
#include "ui/key_repeat_filter.h"
#include "ui/main_menu.h"
#include "ui/memo_window.h"
#include "ui/menu_action.h"
#include "ui/picture_book.h"
#include "ui/play_field.h"

namespace zephron::ui {

class AboutWindow;
class TrayPanic;

// The display and option choices the window applies when it loads (from the settings file).
using DisplayChoices = core::StoredChoices;

// Where the window finds what the parts around it provide.
struct WindowEnvironment {
    QString programFolder;
    QString helpFolder;           // the help pages (HelpPage)
    bool soundAvailable = false;  // a sound device is there: "ON" can be chosen
    // Stores one settings record; set by the settings file's owner.
    std::function<void(int key, const std::string& value)> storeSetting;
    // The version window's line on how the tick is scheduled; unset leaves the line out.
    std::function<QString()> tickSchedulingText;
};

class MainWindow final : public QMainWindow {
    Q_OBJECT
  public:
    // Slider1's range; its default is 14 and larger values are slower.
    static constexpr int kSliderMin = 5;
    static constexpr int kSliderMax = 100;

    MainWindow(core::GameEngine& engine, PictureBook& pictures, WindowEnvironment environment,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // The load sequence: the stored choices applied without storing them, the play field laid
    // out, the timer tried once.
    void load(const DisplayChoices& choices);

    // lblPlayer, lblHandy and the face pictures imgFace and imgFace2(0) of the current player;
    // a face picture that cannot be loaded leaves both empty.
    void setPlayer(const QString& name, int handicap, const QString& facePicture = {});
    // Recording of personal results turned off outside the menu (the player selection stored
    // it already): the menu's check mark and the game follow.
    void stopRecordingResults();

    // Brings the widgets up to date with the view state; does nothing when it has not changed.
    void syncView();

    // What the engine's keys ask for: the window's own, or the registered entry with that key.
    void command(core::UiCommand command);
    // Puts a part's entry into the menus (or into none, when it has no path); an entry with the
    // same id is replaced, keeping what it runs when the new one brings nothing to run. An entry
    // with nothing to run shows, disabled.
    QAction* registerAction(MenuAction action);
    // Gives the registered entry `id` what it runs: its key and its menu entry run it, and the
    // entry becomes available (as far as the game's state allows).
    void provide(const QString& id, std::function<void()> run);
    // Whether the entry `id` has something to run, and running it.
    bool provides(const QString& id) const;
    void run(const QString& id);
    // The registered entry `id`, or null.
    QAction* action(const QString& id) const;
    void panic();
    void openTraining();
    void toggleMemo();
    void showAbout();
    void showSelfChecks();

    const MainMenu& menu() const { return menu_; }
    PlayField* playField() const { return field_; }
    QLabel* panel(int n) const { return panels_[n]; }
    QSlider* slider() const { return slider_; }
    QLabel* label(const char* objectName) const;
    TrayPanic* tray() const { return tray_.get(); }
    MemoWindow* memoWindow() const { return memo_; }

  signals:
    // The window is about to close and end the program.
    void closing();
    // The view state changed and the window has shown it; other windows follow it from here.
    void viewChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildForm();
    void wireMenus();
    void applyAvailability();
    void store(int key, const std::string& value);
    bool handleKey(QKeyEvent* event, bool down);
    bool handleMouse(QMouseEvent* event, bool down);
    void chooseBallSize(int size, bool keep);
    void chooseBallColour(int colour, bool keep);
    void chooseBackground(int background, bool keep);
    void chooseComment(bool on, bool keep);
    void chooseSound(bool on, bool keep);
    void chooseZoom(int percent);
    void showZoomChoice();
    void setClientWidth(int windowWidthTwips);
    void refreshActions();

    core::GameEngine& engine_;
    PictureBook& pictures_;
    WindowEnvironment env_;
    MainMenu menu_;
    QWidget* form_ = nullptr;
    PlayField* field_ = nullptr;
    QSlider* slider_ = nullptr;
    std::array<QLabel*, 6> panels_{};
    QLabel* lblPlayer_ = nullptr;
    QLabel* lblHandy_ = nullptr;
    QLabel* lblRestart_ = nullptr;
    QLabel* lblLevel_ = nullptr;
    QLabel* lblTokuten_ = nullptr;
    std::unique_ptr<TrayPanic> tray_;
    QPointer<MemoWindow> memo_;
    struct Registered {
        MenuAction action;
        QAction* entry = nullptr;
    };
    std::map<QString, Registered> actions_;
    std::uint64_t shownRevision_ = ~std::uint64_t{0};
    bool syncPending_ = false;
    int shownWidth_ = 0;
    bool loaded_ = false;
    KeyRepeatFilter repeats_;
};

}  // namespace zephron::ui
