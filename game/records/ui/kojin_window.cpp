/*
 * Builds a fixed-size modal dialog that shows a GradesDialogModel: an 11-row by 14-column table of
 * boxed labels, a group of level options with the comment for the chosen one, and a GradeChart of
 * grades and average scores. Positions and sizes are given in the same twip units as the column
 * widths and set through place(). User actions go to the model first (selectPlayer, clearSelected,
 * showComment, levelKey), and the window then redraws from it through refresh() or showComment().
 * filling_ is raised while the window itself changes the combo box or options, so their change
 * signals do not loop back into the model.
 */
#include "records/ui/kojin_window.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPainter>
#include <QUrl>
#include <algorithm>

#include "kit/twips.h"
#include "kit/window_placement.h"

using namespace zephron::core;
using namespace zephron::kit;

namespace zephron::records {
namespace {

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

// Comments keep the record's CR LF line ends; a label breaks at LF alone.
QString lines(const std::string& s) {
    // Only CR LF pairs are converted; a lone CR is left unchanged.
    return text(s).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

struct Column {
    const char* control;
    const char* caption;
    int width;  // twips
};

// The columns of the table, left to right, with their control arrays' names.
constexpr std::array<Column, KojinWindow::kColumns> kColumnsOfTable{{
    {"lblS_Kaisu", "ｹﾞｰﾑし始めた回数", 900},
    {"lblP_Kaisu", "最後までｹﾞｰﾑした回数", 900},
    {"lblRitsu_Play", "ﾌﾟﾚｲ率(%)", 820},
    {"lblMaxTen", "最高", 600},
    {"lblMinTen", "最低", 600},
    {"lblRitsu", "打率", 600},
    {"lblTensu", "得点", 600},
    {"lblHeart", "チ得点", 650},
    {"lblRitsu_Homerun", "本塁打", 650},
    {"lblRitsu_Kyoda", "強打", 650},
    {"lblRitsu_Hit", "ヒット", 650},
    {"lblRitsu_Hebo", "ヘボピー", 650},
    {"lblRitsu_Karaburi", "空振り", 650},
    {"lblHyoka", "評価\nS～E", 500},
}};

constexpr int kTableLeft = 120;
constexpr int kRowCaptionWidth = 450;
constexpr int kGroupTop = 540;
constexpr int kHeaderTop = 780;
constexpr int kHeaderHeight = 480;
constexpr int kRowTop = kHeaderTop + kHeaderHeight;
constexpr int kRowHeight = 270;
constexpr int kFirstAverageColumn = 6;  // 得点 … 空振り are per game
constexpr int kLastAverageColumn = 12;

// Index 0 is the total row and 1-10 the levels; the same captions label the table rows and the
// comment options.
const char* const kRowCaptions[11] = {"総", "１", "２", "３", "４", "５", "６", "７", "８", "９", "10"};

const std::string& cellText(const GradeRow& row, int column) {
    // Pointers in the same order as kColumnsOfTable, so window column c always shows the same
    // field; column must be 0-13, as the index is not checked.
    const std::array<const std::string*, KojinWindow::kColumns> cells{
        &row.started, &row.completed, &row.playRate,   &row.best, &row.worst,    &row.batting, &row.average,
        &row.chance,  &row.homeRuns,  &row.strongHits, &row.hits, &row.weakHits, &row.misses,  &row.grade};
    return *cells[static_cast<std::size_t>(column)];
}

QLabel* boxedLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    // Without auto-fill the white Window colour set below would not be painted behind the text.
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(p);
    return label;
}

QColor gradeColour(Grade grade) {
    switch (grade) {
        // S and SS share one colour; None and any grade not listed fall to the grey default.
        case Grade::S:
        case Grade::SS:
            return QColor(220, 40, 40);
        case Grade::A:
            return QColor(240, 140, 20);
        case Grade::B:
            return QColor(60, 160, 60);
        case Grade::C:
            return QColor(40, 110, 210);
        case Grade::D:
            return QColor(120, 120, 200);
        default:
            return QColor(150, 150, 150);
    }
}

}  // namespace

void GradeChart::setBars(const std::array<GradeChartBar, 11>& bars) {
    bars_ = bars;
    update();
}

void GradeChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    const QFontMetrics fm = p.fontMetrics();
    const int line = fm.height();
    // Room above the plot for the title and for the letter over a full bar.
    const QRect plot = rect().adjusted(8, 2 * line + 6, -8, -(line + 4));
    p.drawText(QRect(4, 2, width() - 8, line), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("評価 (棒) と平均得点 (線)"));

    // Grade points 0-5 on the left scale; the average score on its own scale up to the best.
    int top = 1000;
    // The average scale never goes below 1000 and rises to the highest average present; with
    // averages of 800 and 1500 the top is 1500, so 1500 reaches the top of the plot and 750 sits
    // at half height.
    for (int level = 1; level <= 10; ++level) {
        if (bars_[level].averageScore)
            top = std::max(top, *bars_[level].averageScore);
    }
    p.setPen(QColor(220, 220, 220));
    for (int points = 1; points <= 5; ++points) {
        // Five grid lines, one per grade point, so a bar of 3 points reaches the third line.
        const int y = plot.bottom() - plot.height() * points / 5;
        p.drawLine(plot.left(), y, plot.right(), y);
    }
    // Each level gets a tenth of the plot width; its bar is 60% of that slot, at least 2 px,
    // centred in it.
    const double slot = plot.width() / 10.0;
    QPolygonF averages;
    for (int level = 1; level <= 10; ++level) {
        const GradeChartBar& bar = bars_[level];
        const int left = plot.left() + static_cast<int>(slot * (level - 1));
        const int barWidth = std::max(2, static_cast<int>(slot * 0.6));
        const int x = left + (static_cast<int>(slot) - barWidth) / 2;
        // The height is gradePoints fifths of the plot: 0 points draws nothing, 5 fills the plot.
        const int h = plot.height() * bar.gradePoints / 5;
        p.fillRect(QRect(x, plot.bottom() - h, barWidth, h), gradeColour(bar.grade));
        p.setPen(Qt::black);
        p.drawText(QRect(left, plot.bottom() + 2, static_cast<int>(slot), line), Qt::AlignCenter,
                   QString::number(level));
        if (bar.averageScore) {
            const double y = plot.bottom() -
                             plot.height() * std::clamp(*bar.averageScore, 0, top) / static_cast<double>(top);
            averages << QPointF(left + slot / 2, y);
        }
    }
    p.setPen(QPen(QColor(30, 30, 30), 2));
    if (averages.size() > 1)
        p.drawPolyline(averages);
    p.setBrush(Qt::black);
    for (const QPointF& point : averages)
        p.drawEllipse(point, 2.5, 2.5);
    p.setPen(Qt::black);
    p.drawLine(plot.left(), plot.bottom(), plot.right(), plot.bottom());
    // The grade letters last, on white, so the line never hides them.
    for (int level = 1; level <= 10; ++level) {
        const GradeChartBar& bar = bars_[level];
        if (bar.grade == Grade::None)
            continue;
        const QString letter = text(GradeText(bar.grade));
        const int h = plot.height() * bar.gradePoints / 5;
        const int centre = plot.left() + static_cast<int>(slot * (level - 0.5));
        QRect box(0, 0, fm.horizontalAdvance(letter) + 4, line);
        // The letter box sits half a line above the bar top, so for a 0-point bar it stands just
        // on the baseline.
        box.moveCenter(QPoint(centre, plot.bottom() - h - line / 2 - 1));
        p.fillRect(box, Qt::white);
        p.drawText(box, Qt::AlignCenter, letter);
    }
}

QString KojinWindow::MakerMailAddress() {
    // QStringLiteral needs a string literal, so ZEPHRON_MAKER_MAIL must expand to one at compile
    // time.
    return QStringLiteral(ZEPHRON_MAKER_MAIL);
}

// The model and prompter are held by reference and must outlive the window.
KojinWindow::KojinWindow(GradesDialogModel& model, Prompter& prompter, const QString& helpPage,
                         const QString& mailAddress, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      model_(model),
      prompter_(prompter) {
    setObjectName(QStringLiteral("frmKojin"));
    setWindowTitle(QString::fromUtf8(kGradesWindowTitle));
    setModal(true);
    setFixedSize(px(10200), px(8040));

    place(new QLabel(QStringLiteral("プレイヤー名"), this), QStringLiteral("lblPlayer"), 120, 150, 1100, 255);
    cboPlayer_ = place(new QComboBox(this), QStringLiteral("cboPlayer"), 1260, 120, 2100, 315);
    buildTable();

    auto* frame = place(new QGroupBox(QStringLiteral("コメント"), this), QStringLiteral("fraComment"), 120,
                        4350, 6180, 2430);
    // Option n sits 540 twips right of option n-1, so the total option is at 120 and level 10 at
    // 5520.
    for (int n = 0; n <= 10; ++n) {
        optLevel_[n] = place(new QRadioButton(QString::fromUtf8(kRowCaptions[n]), frame),
                             QStringLiteral("optLevel_%1").arg(n), 120 + 540 * n, 270, 540, 270);
        connect(optLevel_[n], &QRadioButton::toggled, this, [this, n](bool on) {
            // Only the option that becomes checked acts; the uncheck of the previous option and
            // changes made by showComment() itself are ignored.
            if (on && !filling_) {
                model_.showComment(n);
                showComment();
            }
        });
    }
    lblMessage_ = place(boxedLabel(frame), QStringLiteral("lblMessage"), 120, 630, 5940, 1680);
    lblMessage_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblMessage_->setWordWrap(true);
    lblMessage_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    chart_ = place(new GradeChart(this), QStringLiteral("picChart"), 6420, 4430, 3660, 2350);

    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.9);
    lblSetsumei_ = place(new QLabel(QString::fromUtf8(kGradesExplanation), this),
                         QStringLiteral("lblSetsumei"), 120, 6900, 6900, 720);
    lblSetsumei_->setWordWrap(true);
    lblSetsumei_->setFont(small);
    // The address is HTML-escaped before it goes into the link, so characters such as & or < in it
    // do not break the markup.
    const QString mail = QStringLiteral("mailto:") + mailAddress;
    lblMail_ = place(new QLabel(this), QStringLiteral("lblMail"), 120, 7650, 6900, 255);
    lblMail_->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(mail.toHtmlEscaped()));
    lblMail_->setTextFormat(Qt::RichText);
    lblMail_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    lblMail_->setOpenExternalLinks(true);

    cmdClear_ = place(new QPushButton(QStringLiteral("成績をクリア"), this), QStringLiteral("cmdClear"), 7140,
                      6900, 1440, 420);
    cmdClose_ = place(new QPushButton(QStringLiteral("閉じる"), this), QStringLiteral("cmdClose"), 8700, 6900,
                      1380, 420);
    cmdHelp_ = place(new QPushButton(QStringLiteral("ヘルプ"), this), QStringLiteral("cmdHelp"), 8700, 7440,
                     1380, 420);
    cmdHelp_->setEnabled(!helpPage.isEmpty() && QFileInfo::exists(helpPage));
    // With auto-default off, Enter does not press whichever button last had the focus.
    for (QPushButton* b : {cmdClear_, cmdClose_, cmdHelp_})
        b->setAutoDefault(false);

    connect(cboPlayer_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (filling_)
            return;
        model_.selectPlayer(index);
        refresh();
    });
    connect(cmdClear_, &QPushButton::clicked, this, [this] {
        // clearSelected does its own asking through the prompter; the table is redrawn whatever
        // the answer.
        model_.clearSelected(prompter_);
        refresh();
    });
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdHelp_, &QPushButton::clicked, this,
            [helpPage] { QDesktopServices::openUrl(QUrl::fromLocalFile(helpPage)); });

    // The level keys work wherever the focus is.
    cboPlayer_->installEventFilter(this);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdClear_, cmdClose_, cmdHelp_})
        w->installEventFilter(this);
    for (QRadioButton* o : optLevel_)
        o->installEventFilter(this);

    filling_ = true;
    // Adding the first item moves the current index from -1 to 0 and emits currentIndexChanged;
    // filling_ keeps that and setCurrentIndex from calling selectPlayer, and the single refresh
    // below draws the model's own selection.
    for (const RecordFileEntry& player : model_.players())
        cboPlayer_->addItem(text(player.name));
    cboPlayer_->setCurrentIndex(model_.selectedPlayer());
    filling_ = false;
    refresh();
    CentreOnScreen(this);
}

void KojinWindow::buildTable() {
    // Columns are laid out left to right from just past the row caption column: column 0 starts at
    // 570 and column 1 at 1470.
    int left = kTableLeft + kRowCaptionWidth;
    int groupLeft = 0;
    int groupRight = 0;
    QFont header = font();
    header.setPointSizeF(font().pointSizeF() * 0.85);
    for (int c = 0; c < kColumns; ++c) {
        const Column& column = kColumnsOfTable[static_cast<std::size_t>(c)];
        auto* caption =
            place(new QLabel(QString::fromUtf8(column.caption), this), QStringLiteral("lblCaption_%1").arg(c),
                  left, kHeaderTop, column.width, kHeaderHeight);
        caption->setAlignment(Qt::AlignCenter);
        caption->setWordWrap(true);
        caption->setFont(header);
        for (int row = 0; row <= 10; ++row) {
            // Object names join the control array name and the row, such as lblTensu_3; row r
            // starts at 1260 + 270·r, so row 10 ends at 4230, above the comment frame at 4350.
            QLabel* cell = place(boxedLabel(this), QStringLiteral("%1_%2").arg(column.control).arg(row), left,
                                 kRowTop + kRowHeight * row, column.width, kRowHeight);
            cell->setAlignment((c == kColumns - 1 ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter);
            cells_[row][c] = cell;
        }
        // groupLeft is taken before column 6's width is added and groupRight after column 12's, so
        // the group caption spans columns 6-12: from 4990 to 9490, 4500 twips wide.
        if (c == kFirstAverageColumn)
            groupLeft = left;
        left += column.width;
        if (c == kLastAverageColumn)
            groupRight = left;
    }
    auto* group = place(new QLabel(QStringLiteral("１ゲーム平均"), this), QStringLiteral("lblHeikin"),
                        groupLeft, kGroupTop, groupRight - groupLeft, 240);
    group->setAlignment(Qt::AlignCenter);
    group->setFrameStyle(QFrame::Box | QFrame::Plain);
    for (int row = 0; row <= 10; ++row) {
        auto* caption = place(new QLabel(QString::fromUtf8(kRowCaptions[row]), this),
                              QStringLiteral("lblLevel_%1").arg(row), kTableLeft, kRowTop + kRowHeight * row,
                              kRowCaptionWidth, kRowHeight);
        caption->setAlignment(Qt::AlignCenter);
    }
}

void KojinWindow::refresh() {
    const GradeTable& table = model_.table();
    for (int row = 0; row <= 10; ++row) {
        for (int c = 0; c < kColumns; ++c)
            cells_[row][c]->setText(text(cellText(table.rows[static_cast<std::size_t>(row)], c)));
    }
    chart_->setBars(table.chart);
    showComment();
}

void KojinWindow::showComment() {
    filling_ = true;
    // filling_ keeps the toggled handler from calling model_.showComment again for the index the
    // model already holds; commentIndex() must be 0-10.
    optLevel_[model_.commentIndex()]->setChecked(true);
    filling_ = false;
    lblMessage_->setText(lines(model_.comment()));
}

bool KojinWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Escape closes the dialog as rejected even when the focused widget would otherwise handle
        // it.
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        const QString typed = key->text();
        // Only a single ASCII character is offered to levelKey; when it returns true the model's
        // comment has changed, the option and text are redrawn and the key is consumed; anything
        // else goes on to the widget.
        if (typed.size() == 1 && typed[0].unicode() < 0x80 && model_.levelKey(typed[0].toLatin1())) {
            showComment();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace zephron::records
