// frmLegue "ペナントモード設定": renders a LeagueSetup and forwards every choice to it; "ＯＫ"
// takes the model's result, or shows its warning and stays open.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "core/ports.h"
#include "pennant/model/league_setup.h"

namespace zephron::pennant {

class LegueWindow final : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kHelpContext = 26;

    LegueWindow(LeagueSetup& model, std::vector<std::string> comments, core::Prompter& prompter,
                std::function<void()> openHelp, QWidget* parent = nullptr);

    // The accepted result (after exec() returned Accepted).
    const std::optional<SetupResult>& result() const { return result_; }

    QPushButton* okButton() const { return ok_; }
    QListWidget* playerList() const { return lstPlayer_; }
    QListWidget* levelList() const { return lstLevel_; }
    QListWidget* commentList() const { return lstFreeHandy_; }
    QButtonGroup* group(const char* name) const;
    QComboBox* matchBox() const { return cboShiai_; }
    QComboBox* redrawBox() const { return cboCyusen_; }
    QCheckBox* titleBox(int k) const { return chkTitle_[static_cast<std::size_t>(k)]; }

  private:
    QGroupBox* options(const char* caption, const char* name, std::initializer_list<const char*> choices,
                       std::function<void(int)> chosen);
    void render();
    void takeLists();
    void accept() override;

    LeagueSetup& model_;
    core::Prompter& prompter_;
    std::optional<SetupResult> result_;
    bool rendering_ = false;
    QListWidget* lstPlayer_ = nullptr;
    QListWidget* lstLevel_ = nullptr;
    QListWidget* lstFreeHandy_ = nullptr;
    QComboBox* cboShiai_ = nullptr;
    QComboBox* cboCyusen_ = nullptr;
    std::array<QCheckBox*, kTitleKinds> chkTitle_{};
    std::vector<std::pair<QString, QButtonGroup*>> groups_;
    std::vector<std::pair<QString, QGroupBox*>> frames_;
    QPushButton* ok_ = nullptr;
};

}  // namespace zephron::pennant
