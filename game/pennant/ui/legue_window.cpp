/*
 * Builds the pennant setup dialog over a LeagueSetup model. Each widget writes its choice into the
 * model, and render copies the model back into every widget and enables frames from the model's
 * enabling rules. The rendering_ flag stops the change signals that render itself causes from
 * writing back into the model. A radio click is written and then re-rendered, since one choice can
 * change what others allow. List selections are read into the model when they change and again
 * before accept. Accept shows the model's warning and stays open, or stores the result and closes.
 */
#include "pennant/ui/legue_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "pennant/model/standings.h"
#include "pennant/ui/league_widgets.h"

namespace zephron::pennant {

LegueWindow::LegueWindow(LeagueSetup& model, std::vector<std::string> comments, core::Prompter& prompter,
                         std::function<void()> openHelp, QWidget* parent)
    : QDialog(parent), model_(model), prompter_(prompter) {
    setWindowTitle(QStringLiteral("ペナントモード設定"));
    setObjectName(QStringLiteral("frmLegue"));
    auto* grid = new QGridLayout(this);

    auto* playersFrame = new QGroupBox(QStringLiteral("参加者（10人まで）"));
    playersFrame->setObjectName(QStringLiteral("fraPlayer"));
    lstPlayer_ = new QListWidget;
    lstPlayer_->setObjectName(QStringLiteral("lstPlayer"));
    lstPlayer_->setSelectionMode(QAbstractItemView::MultiSelection);
    // List rows follow the model's player order, and takeLists relies on this, indexing
    // selectedPlayers by row.
    for (const SetupPlayer& p : model_.players())
        lstPlayer_->addItem(Q(p.name));
    (new QVBoxLayout(playersFrame))->addWidget(lstPlayer_);
    grid->addWidget(playersFrame, 0, 0, 3, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(
        options("打順の決定方法", "optJunban", {"自動", "手動"}, [this](int i) { model_.orderMode = i; }));
    auto* matchFrame = new QGroupBox(QStringLiteral("試合数"));
    cboShiai_ = new QComboBox;
    cboShiai_->setObjectName(QStringLiteral("cboShiai"));
    cboShiai_->setFont(FixedPitchFont());
    for (int k : model_.matchCounts())
        cboShiai_->addItem(Q(LeagueSetup::CountCaption(k)));
    // Index -1 comes from an emptied combo box and is ignored.
    connect(cboShiai_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!rendering_ && i >= 0)
            model_.matchChoice = i;
    });
    (new QVBoxLayout(matchFrame))->addWidget(cboShiai_);
    left->addWidget(matchFrame);
    left->addWidget(options("点数ハンデ", "optT_Handy", {"有効", "無効"},
                            [this](int i) { model_.scoreHandicap = i == 0; }));
    grid->addLayout(left, 0, 1);

    auto* titleFrame = new QGroupBox(QStringLiteral("タイトル"));
    titleFrame->setObjectName(QStringLiteral("fraTitle"));
    auto* titleLayout = new QVBoxLayout(titleFrame);
    titleLayout->addWidget(options("ﾀｲﾄﾙﾎﾟｲﾝﾄ", "optTitle", {"有効", "無効"},
                                   [this](int i) { model_.chooseTitlePoints(i == 0); }));
    auto* kinds = new QGroupBox(QStringLiteral("タイトルの種類"));
    kinds->setObjectName(QStringLiteral("fraTitleKinds"));
    // Frames are looked up by these names when render enables or disables them.
    frames_.emplace_back(QStringLiteral("titleKinds"), kinds);
    auto* kindsGrid = new QGridLayout(kinds);
    for (int k = 0; k < kTitleKinds; ++k) {
        // The loop index is treated as a TitleFlag, so boxes, names and model_.titles all follow
        // flag order.
        auto* box = new QCheckBox(QString::fromUtf8(TitleName(static_cast<TitleFlag>(k))));
        box->setObjectName(QStringLiteral("chkTitle_%1").arg(k));
        chkTitle_[static_cast<std::size_t>(k)] = box;
        connect(box, &QCheckBox::toggled, this, [this, k](bool on) {
            if (!rendering_)
                model_.titles[static_cast<std::size_t>(k)] = on;
        });
        // The title boxes are laid out two per row.
        kindsGrid->addWidget(box, k / 2, k % 2);
    }
    titleLayout->addWidget(kinds);
    grid->addWidget(titleFrame, 1, 1, 2, 1);

    auto* freeFrame = new QGroupBox(QStringLiteral("フリーハンデ"));
    frames_.emplace_back(QStringLiteral("freeHandicap"), freeFrame);
    auto* freeLayout = new QVBoxLayout(freeFrame);
    auto* freeRow = new QHBoxLayout;
    freeRow->addWidget(options("ﾌﾘｰﾊﾝﾃﾞ", "optFreeHandy", {"有効", "無効"},
                               [this](int i) { model_.chooseFreeHandicap(i == 0); }));
    freeRow->addWidget(
        options("ﾒﾓに貼る", "optHandyMemo", {"自動", "手動"}, [this](int i) { model_.memoAuto = i == 0; }));
    freeLayout->addLayout(freeRow);
    lstFreeHandy_ = new QListWidget;
    lstFreeHandy_->setObjectName(QStringLiteral("lstFreeHandy"));
    // With no comments, the list shows a single notice line instead.
    if (comments.empty())
        lstFreeHandy_->addItem(QString::fromUtf8(kNoCommentsLine));
    for (const std::string& c : comments)
        lstFreeHandy_->addItem(Q(c));
    freeLayout->addWidget(lstFreeHandy_);
    grid->addWidget(freeFrame, 3, 0, 1, 2);

    auto* levelFrame = new QGroupBox(QStringLiteral("レベル"));
    auto* levelLayout = new QVBoxLayout(levelFrame);
    levelLayout->addWidget(
        options("決定方法", "optLevel", {"自動", "手動"}, [this](int i) { model_.chooseLevelMode(i); }));
    levelLayout->addWidget(options("振り分け", "optFuriwake", {"全員同じ", "プレーヤー別"},
                                   [this](int i) { model_.chooseLevelSplit(i); }));
    auto* levelsFrame = new QGroupBox(QStringLiteral("使用するレベル"));
    frames_.emplace_back(QStringLiteral("levels"), levelsFrame);
    lstLevel_ = new QListWidget;
    lstLevel_->setObjectName(QStringLiteral("lstLevel"));
    lstLevel_->setSelectionMode(QAbstractItemView::MultiSelection);
    for (int level : model_.offeredLevels())
        lstLevel_->addItem(Q(LeagueSetup::LevelCaption(level)));
    (new QVBoxLayout(levelsFrame))->addWidget(lstLevel_);
    levelLayout->addWidget(levelsFrame);
    auto* redrawFrame = new QGroupBox(QStringLiteral("再抽選"));
    frames_.emplace_back(QStringLiteral("redraws"), redrawFrame);
    cboCyusen_ = new QComboBox;
    cboCyusen_->setObjectName(QStringLiteral("cboCyusen"));
    cboCyusen_->setFont(FixedPitchFont());
    for (int k : model_.redrawCounts())
        cboCyusen_->addItem(Q(LeagueSetup::CountCaption(k)));
    connect(cboCyusen_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!rendering_ && i >= 0)
            model_.redrawChoice = i;
    });
    (new QVBoxLayout(redrawFrame))->addWidget(cboCyusen_);
    levelLayout->addWidget(redrawFrame);
    levelLayout->addWidget(options("補正幅", "optHosei",
                                   {"大：-95～+95％", "中：-85～+85％", "小：-75～+75％"},
                                   [this](int i) { model_.correction = i; }));
    levelLayout->addWidget(options("ハンデ", "optHandy", {"有効", "無効"},
                                   [this](int i) { model_.chooseLevelHandicap(i == 0); }));
    levelLayout->addWidget(options("アクション", "optAction", {"ノーマル", "グラフィカル"},
                                   [this](int i) { model_.lotteryDisplay = i; }));
    grid->addWidget(levelFrame, 0, 2, 4, 1);

    // Both lists are read together, so a change in either refreshes both selections in the model.
    connect(lstPlayer_, &QListWidget::itemSelectionChanged, this, [this] { takeLists(); });
    connect(lstLevel_, &QListWidget::itemSelectionChanged, this, [this] { takeLists(); });

    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton(QStringLiteral("ＯＫ"));
    ok_->setObjectName(QStringLiteral("cmdOK"));
    ok_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* help = new QPushButton(QStringLiteral("ヘルプ"));
    help->setObjectName(QStringLiteral("cmdHelp"));
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    grid->addLayout(buttons, 4, 0, 1, 3);
    connect(ok_, &QPushButton::clicked, this, &LegueWindow::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [openHelp] {
        if (openHelp)
            openHelp();
    });

    // Titles mode shows the title frame and the buttons only.
    if (model_.mode() == SetupMode::Titles) {
        for (QWidget* w : std::initializer_list<QWidget*>{playersFrame, matchFrame, freeFrame, levelFrame})
            w->hide();
        // Hiding a radio button's parent hides the option frame that holds the group.
        for (auto& [name, g] : groups_) {
            if (name == "optJunban" || name == "optT_Handy")
                for (QAbstractButton* b : g->buttons())
                    b->parentWidget()->hide();
        }
    }
    // The first render sets every widget from the model's initial state.
    render();
}

// Builds a frame of radio buttons whose ids are their positions. It is registered under the same
// name in both groups_ and frames_, so render can check a button and enable the frame by name.
QGroupBox* LegueWindow::options(const char* caption, const char* name,
                                std::initializer_list<const char*> choices, std::function<void(int)> chosen) {
    auto* frame = new QGroupBox(QString::fromUtf8(caption));
    frame->setObjectName(QStringLiteral("fra_") + QString::fromLatin1(name));
    auto* layout = new QHBoxLayout(frame);
    auto* group = new QButtonGroup(frame);
    int i = 0;
    for (const char* choice : choices) {
        auto* button = new QRadioButton(QString::fromUtf8(choice));
        button->setObjectName(QString::fromLatin1(name) + QStringLiteral("_%1").arg(i));
        group->addButton(button, i++);
        layout->addWidget(button);
    }
    connect(group, &QButtonGroup::idClicked, this, [this, chosen](int id) {
        if (rendering_)
            return;
        chosen(id);
        // Re-rendering after each choice updates the enabling that depends on it.
        render();
    });
    groups_.emplace_back(QString::fromLatin1(name), group);
    frames_.emplace_back(QString::fromLatin1(name), frame);
    return frame;
}

// This is a linear search by name; null when no group has that name.
QButtonGroup* LegueWindow::group(const char* name) const {
    for (const auto& [n, g] : groups_) {
        if (n == QString::fromLatin1(name))
            return g;
    }
    return nullptr;
}

void LegueWindow::takeLists() {
    // render's setSelected calls raise selection signals, and this guard keeps them from writing
    // back.
    if (rendering_)
        return;
    for (int i = 0; i < lstPlayer_->count(); ++i)
        model_.selectedPlayers[static_cast<std::size_t>(i)] = lstPlayer_->item(i)->isSelected();
    for (int i = 0; i < lstLevel_->count(); ++i)
        model_.selectedLevels[static_cast<std::size_t>(i)] = lstLevel_->item(i)->isSelected();
}

void LegueWindow::render() {
    // The flag is set before any widget changes, so the signals those changes raise are ignored.
    rendering_ = true;
    const SetupEnabling e = model_.enabling();
    const auto check = [this](const char* name, int id) {
        if (QAbstractButton* b = group(name)->button(id))
            b->setChecked(true);
    };
    const auto enable = [this](const char* name, bool on) {
        for (auto& [n, f] : frames_) {
            if (n == QString::fromLatin1(name))
                f->setEnabled(on);
        }
    };
    check("optJunban", model_.orderMode);
    // Button 0 is the "有効" choice, so a true flag checks id 0.
    check("optT_Handy", model_.scoreHandicap ? 0 : 1);
    check("optTitle", model_.titlePoints ? 0 : 1);
    check("optFreeHandy", model_.freeHandicap ? 0 : 1);
    check("optHandyMemo", model_.memoAuto ? 0 : 1);
    check("optLevel", model_.levelMode);
    check("optFuriwake", model_.levelSplit);
    check("optHosei", model_.correction);
    check("optHandy", model_.levelHandicap ? 0 : 1);
    check("optAction", model_.lotteryDisplay);
    cboShiai_->setCurrentIndex(model_.matchChoice);
    cboCyusen_->setCurrentIndex(model_.redrawChoice);
    for (int k = 0; k < kTitleKinds; ++k)
        chkTitle_[static_cast<std::size_t>(k)]->setChecked(model_.titles[static_cast<std::size_t>(k)]);
    for (int i = 0; i < lstPlayer_->count(); ++i)
        lstPlayer_->item(i)->setSelected(model_.selectedPlayers[static_cast<std::size_t>(i)]);
    for (int i = 0; i < lstLevel_->count(); ++i)
        lstLevel_->item(i)->setSelected(model_.selectedLevels[static_cast<std::size_t>(i)]);

    lstPlayer_->setEnabled(e.participants);
    enable("titleKinds", e.titleKinds);
    enable("freeHandicap", e.freeHandicap);
    // Every frame registered under the name is switched.
    enable("optHandyMemo", e.memoPaste);
    // On the grey of a list not in use the text stays dark enough to read ("komento.txtがありません").
    lstFreeHandy_->setStyleSheet(e.freeListWhite
                                     ? QStringLiteral("background-color: #ffffff;")
                                     : QStringLiteral("background-color: #c0c0c0; color: #303030;"));
    enable("optFuriwake", e.levelSplit);
    enable("levels", e.levels);
    enable("optHandy", e.levelHandicap);
    enable("redraws", e.redraws);
    enable("optHosei", e.correctionWidth);
    enable("optAction", e.action);
    rendering_ = false;
}

void LegueWindow::accept() {
    // The lists are read first so the latest selection is part of the result.
    takeLists();
    SetupResult result = model_.accept();
    if (result.warning) {
        prompter_.ask(*result.warning);
        // On a warning the dialog stays open and the result is not stored.
        return;
    }
    result_ = std::move(result);
    QDialog::accept();
}

}  // namespace zephron::pennant
