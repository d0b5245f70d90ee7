// frmOrgPitchList (オリジナルピッチャー一覧) and the notice frmInetMsg shown while the list is
// fetched. The window renders a PitcherListFlow: its rows, ダウンロードして対決, キャンセル, ヘルプ.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <memory>

#include "kit/background_work.h"
#include "kit/internet_notice.h"
#include "pitchers/model/pitcher_list_flow.h"

namespace zephron::pitchers {

using kit::InternetNotice;

class PitcherListWindow final : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kHelpContext = 109;

    // Loads the list (closing `notice` when that ends); `play` gets the pitcher chosen and
    // downloaded, after which the window closes. The transfers go through `run` (away from the
    // window thread in the game), which shares the flow until they end; meanwhile the window
    // paints and its キャンセル closes it, and ダウンロードして対決 waits.
    PitcherListWindow(std::shared_ptr<PitcherListFlow> flow, kit::WorkRunner run, InternetNotice* notice,
                      const QString& helpPage, std::function<void(const LoadedPitcher&)> play,
                      QWidget* parent = nullptr);

    QListWidget* list() const { return lstOrgPitch_; }
    QPushButton* downloadButton() const { return cmdDownload_; }
    QPushButton* cancelButton() const { return cmdCancel_; }

  private:
    void downloadAndPlay();

    std::shared_ptr<PitcherListFlow> flow_;
    kit::WorkRunner run_;
    QString helpPage_;
    std::function<void(const LoadedPitcher&)> play_;
    QListWidget* lstOrgPitch_ = nullptr;
    QPushButton* cmdDownload_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
};

}  // namespace zephron::pitchers
