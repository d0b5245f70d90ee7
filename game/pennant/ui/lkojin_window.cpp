#include "pennant/ui/lkojin_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "pennant/ui/league_widgets.h"

namespace zephron::pennant {

LKojinWindow::LKojinWindow(std::vector<std::pair<int, std::string>> participants,
                           std::function<KojinView(int)> viewOf, QWidget* parent)
    : QDialog(parent), participants_(std::move(participants)), viewOf_(std::move(viewOf)) {
    setWindowTitle(QStringLiteral("個人データの表示"));
    setObjectName(QStringLiteral("frmLKojin"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    cboPlayer_ = new QComboBox;
    cboPlayer_->setObjectName(QStringLiteral("cboPlayer"));
    for (const auto& p : participants_)
        cboPlayer_->addItem(Q(p.second));
    top->addWidget(cboPlayer_);
    top->addStretch();
    top->addWidget(new QLabel(QStringLiteral("補正率")));
    lblHosei_ = new QLabel;
    lblHosei_->setObjectName(QStringLiteral("lblHosei"));
    top->addWidget(lblHosei_);
    layout->addLayout(top);

    auto* grid = new QGridLayout;
    for (int c = 0; c < kKojinColumns; ++c)
        grid->addWidget(new QLabel(QString::fromUtf8(KojinCaptions()[static_cast<std::size_t>(c)])), 0, c + 1,
                        Qt::AlignRight);
    for (int r = 0; r < 11; ++r) {
        grid->addWidget(new QLabel(r == 10 ? QStringLiteral("計") : QStringLiteral("レベル%1").arg(r + 1)),
                        r + 1, 0);
        for (int c = 0; c < kKojinColumns; ++c) {
            auto* label = new QLabel;
            label->setFont(FixedPitchFont());
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            label->setMinimumWidth(36);
            cells_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = label;
            grid->addWidget(label, r + 1, c + 1);
        }
    }
    layout->addLayout(grid);

    auto* titles = new QGridLayout;
    for (int i = 0; i < kTitleKinds; ++i) {
        titles_[static_cast<std::size_t>(i)] = new QLabel;
        titles->addWidget(titles_[static_cast<std::size_t>(i)], i / 6, i % 6);
    }
    layout->addLayout(titles);
    crown_ = new QLabel;
    crown_->setObjectName(QStringLiteral("lblSankan"));
    QFont big = crown_->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    crown_->setFont(big);
    layout->addWidget(crown_, 0, Qt::AlignHCenter);
    auto* close = new QPushButton(QStringLiteral("閉じる"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);

    blink_.setInterval(500);
    connect(&blink_, &QTimer::timeout, this, [this] { crown_->setVisible(!crown_->isVisible()); });
    connect(cboPlayer_, &QComboBox::currentIndexChanged, this, [this](int i) { showPlayer(i); });
    showPlayer(0);
}

QLabel* LKojinWindow::cell(int row, int column) const {
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void LKojinWindow::showPlayer(int index) {
    if (index < 0 || index >= static_cast<int>(participants_.size()))
        return;
    const KojinView view = viewOf_(participants_[static_cast<std::size_t>(index)].first);
    for (int r = 0; r < 11; ++r) {
        for (int c = 0; c < kKojinColumns; ++c) {
            const TableCell& t = view.rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            QLabel* label = cell(r, c);
            label->setText(Q(t.text));
            PaintLabel(label, CellQColor(t.colour));
        }
    }
    for (int i = 0; i < kTitleKinds; ++i) {
        QLabel* label = titles_[static_cast<std::size_t>(i)];
        const bool shown = i < static_cast<int>(view.titles.size());
        label->setVisible(shown);
        label->setText(shown ? Q(view.titles[static_cast<std::size_t>(i)]) : QString());
    }
    blink_.stop();
    // While it blinks it keeps its room, so the window does not jump with it.
    QSizePolicy policy = crown_->sizePolicy();
    policy.setRetainSizeWhenHidden(view.crown.has_value());
    crown_->setSizePolicy(policy);
    crown_->setVisible(view.crown.has_value());
    if (view.crown) {
        crown_->setText(Q(*view.crown));
        crown_->setAutoFillBackground(true);
        if (view.crownIsPositive)
            PaintLabel(crown_, QColor(0, 0, 255), BgrColour(0xC0FFFF));
        else
            PaintLabel(crown_, QColor(255, 0, 0), BgrColour(0xC0FFC0));
        blink_.start();
    }
    lblHosei_->setText(Q(view.correction));
}

}  // namespace zephron::pennant
