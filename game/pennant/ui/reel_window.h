// frmP_Settei_Action "レベルを決めます": the reel of level pictures for one row's draw. It runs
// the LevelReel's steps on the scheduler, paints each frame and forwards "ストップ" and "短縮";
// when the draw is over it stores its place and closes itself.
#pragma once

#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <functional>
#include <memory>
#include <optional>

#include "core/ports.h"
#include "pennant/model/level_reel.h"

namespace zephron::core {
class Settings;
}

namespace zephron::pennant {

// The reel's pictures from the "pictures" folder of the assets; a missing file is drawn plainly.
class ReelPictures {
  public:
    explicit ReelPictures(QString pictureFolder);
    QPixmap picture(const ReelPicture& which);
    // The file name, without folder and extension.
    static QString nameOf(const ReelPicture& which);

  private:
    QPixmap drawn(const ReelPicture& which) const;

    QString folder_;
    QHash<QString, QPixmap> cache_;
};

// Picture1 with the decision frame Shape1 around it.
class ReelView final : public QWidget {
  public:
    ReelView(ReelPictures& pictures, QWidget* parent);
    void show(const ReelFrame& frame);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ReelPictures& pictures_;
    ReelFrame frame_;
};

class ReelWindow final : public QDialog {
    Q_OBJECT
  public:
    struct Row {
        QString name;                        // the row's player
        std::optional<int> percent;          // the row's "補正率" while corrections apply
        core::Settings* settings = nullptr;  // entries 33/34: the window's place
        QString pictureFolder;
    };

    ReelWindow(ReelSetup setup, core::RandomSource& random, core::Scheduler& scheduler, Row row,
               QWidget* parent = nullptr);
    ~ReelWindow() override;

    // Starts the one-shot second after which the reel spins.
    void start();
    const LevelReel& reel() const { return reel_; }

    QPushButton* stopButton() const { return cmdStop_; }
    QPushButton* shortButton() const { return cmdShort_; }
    QLabel* correctingLabel() const { return lblHosei_; }
    QLabel* percentLabel() const { return lblRitsu_; }
    QWidget* reelView() const { return view_; }

  signals:
    // The draw is over: the position of the level in the levels in use and the correction
    // steps applied.
    void decided(int drawnPosition, int appliedSteps);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void schedule();
    void runStep();
    void render();
    void press(bool shortForm);
    void finish();
    void storePlace();

    LevelReel reel_;
    core::Scheduler& scheduler_;
    Row row_;
    ReelPictures pictures_;
    std::optional<core::Scheduler::Id> pending_;
    bool done_ = false;
    ReelView* view_ = nullptr;
    QLabel* lblHosei_ = nullptr;
    QLabel* lblRitsu_ = nullptr;
    QPushButton* cmdStop_ = nullptr;
    QPushButton* cmdShort_ = nullptr;
};

}  // namespace zephron::pennant
