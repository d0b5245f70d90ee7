/*
 * Builds and runs the pitch editor window over a PitchEditor model. The constructor lays out, in
 * twips through place and label, a menu bar, the name box, three table frames made by buildTable,
 * the remaining-power panel, four warning labels and two buttons. Name edits reach the model as
 * they are typed. A percentage box reaches the model through commitBox, when the box loses focus
 * or when saveAs runs. After each model change the code calls refresh, which rewrites the boxes
 * and labels from model_.view(). eventFilter turns Enter and the cursor keys into focus moves, and
 * closeEvent runs the closed callback.
 */
#include "pitchers/ui/pitch_editor_window.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QGroupBox>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QUrl>

#include "kit/twips.h"
#include "pitchers/ui/pitcher_file_dialog.h"

using namespace zephron::kit;

namespace zephron::pitchers {
namespace {

constexpr int kMenuHeight = 330;  // the menu bar stands above the form
// Width of each table frame in twips. The window is 120 + 3 * (3780 + 120) = 11820 twips wide,
// which leaves a 120-twip gap left of each frame and at the right edge.
constexpr int kFrameWidth = 3780;
// Height of one table row in twips. Row 9 starts at 540 + 9 * 330 = 3510 inside its frame, so the
// ten-row area ends at 3840.
constexpr int kRowHeight = 330;
// Top of the three frames inside the form, below the name row, which spans 240 to 570.
constexpr int kFrameTop = 900;
constexpr int kRowsTop = 540;  // inside a frame, under the column heads

// Sets the object name and the twip geometry, converted by twipRect, and returns the same widget
// typed as W so a call can be assigned straight to a member.
template <typename W>
W* place(W* widget, const QString& name, int left, int top, int width, int height) {
    widget->setObjectName(name);
    widget->setGeometry(twipRect(left, top, width, height));
    return widget;
}

// Creates a child QLabel of parent, placed through place; unless told otherwise it is left aligned
// and vertically centred.
QLabel* label(QWidget* parent, const QString& text, const QString& name, int left, int top, int width,
              int height, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = place(new QLabel(text, parent), name, left, top, width, height);
    l->setAlignment(align);
    return l;
}

// The names the boxes and labels of each table carry.
const char* tableSuffix(PitchTable t) {
    // Any table other than Speed and Stop gets the Tk suffix, so its boxes are named like
    // txtPercent_Tk_3.
    switch (t) {
        case PitchTable::Speed:
            return "Sp";
        case PitchTable::Stop:
            return "St";
        default:
            return "Tk";
    }
}

}  // namespace

// model is held by reference and used by the connected lambdas, so it has to outlive the window;
// the final refresh fills every box from it before the window is shown.
PitchEditorWindow::PitchEditorWindow(PitchEditor& model, const QString& helpPage,
                                     std::function<void()> closed, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint),
      model_(model),
      helpPage_(helpPage),
      closed_(std::move(closed)) {
    setObjectName(QStringLiteral("frmPitchEditor"));
    // Width 11820 twips fits the three frames; the height is the menu bar plus a 7300-twip form.
    setFixedSize(px(120 + 3 * (kFrameWidth + 120)), px(kMenuHeight + 7300));

    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("mnuBar"));
    bar->setGeometry(0, 0, width(), px(kMenuHeight));
    QMenu* file = bar->addMenu(QStringLiteral("ファイル"));
    mnuOpen_ = file->addAction(QStringLiteral("ファイルを開く"));
    mnuSave_ = file->addAction(QStringLiteral("ファイルに名前を付けて保存"));
    mnuSaveUwa_ = file->addAction(QStringLiteral("ファイルの上書き保存"));
    file->addSeparator();
    mnuEnd_ = file->addAction(QStringLiteral("ピッチャーエディターの終了"));
    mnuOpen_->setObjectName(QStringLiteral("mnuOpen"));
    mnuSave_->setObjectName(QStringLiteral("mnuSave"));
    mnuSaveUwa_->setObjectName(QStringLiteral("mnuSave_Uwa"));
    mnuEnd_->setObjectName(QStringLiteral("mnuEnd"));

    // form_ parents the name row, the frames and the bottom panel; buildTable reads it, so it must
    // be set before the first buildTable call.
    auto* form = form_ = new QWidget(this);
    form->setGeometry(0, px(kMenuHeight), width(), height() - px(kMenuHeight));

    label(form, QStringLiteral("ピッチャー名"), QStringLiteral("lblName"), 240, 240, 1200, 330);
    txtName_ = place(new QLineEdit(form), QStringLiteral("txtName"), 1440, 240, 2400, 330);
    txtName_->setMaxLength(kPitcherNameLength);
    txtName_->setText(QString::fromStdString(model_.name()));
    // The filter gives the name box only the Enter move; the cursor-key, select and commit rules
    // in eventFilter skip txtName_.
    txtName_->installEventFilter(this);
    // refresh writes the name box back only when it differs from model_.name(), so echoing this
    // edit does not reset the text while typing.
    connect(txtName_, &QLineEdit::textChanged, this,
            [this](const QString& text) { model_.setName(text.toStdString()); });
    label(form, QStringLiteral("（10文字以内）"), QStringLiteral("lblNameNote"), 3960, 240, 1800, 330);

    // Created table by table, row by row: the order Enter and the cursor keys move in.
    buildTable(PitchTable::Speed, 120, kFrameTop);
    // Each frame starts 3900 twips right of the previous one: 120, 4020 and 7920.
    buildTable(PitchTable::Stop, 120 + kFrameWidth + 120, kFrameTop);
    buildTable(PitchTable::Special, 120 + 2 * (kFrameWidth + 120), kFrameTop);

    // Bottom panel top: 900 + 540 + 3300 + 600 = 5340 twips, 600 below the full ten-row area of
    // the frames.
    const int bottom = kFrameTop + kRowsTop + 10 * kRowHeight + 600;
    label(form, QStringLiteral("残りパワー"), QStringLiteral("lblZan"), 240, bottom, 1200, 360);
    lblPowerKei_ = label(form, QString(), QStringLiteral("lblPower_Kei"), 1440, bottom, 900, 360,
                         Qt::AlignRight | Qt::AlignVCenter);
    lblPowerKei_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label(form, QStringLiteral("ポイント"), QStringLiteral("lblPoint"), 2400, bottom, 900, 360);

    // Entries 0-2 pair with static_cast<PitchTable>(i) and entry 3 with the power warning, the
    // same order refresh uses when it shows or hides them.
    const char* warningNames[4] = {"lblError_Sp", "lblError_St", "lblError_Tk", "lblError_Pw"};
    for (int i = 0; i < 4; ++i) {
        const QString text =
            QString::fromUtf8(i < 3 ? TableWarningText(static_cast<PitchTable>(i)) : kPowerWarningText);
        // Two columns 3900 twips wide from 3600 and two rows: i = 0 at (3600, bottom), 1 at (7500,
        // bottom), 2 at (3600, bottom + 330), 3 at (7500, bottom + 330).
        warnings_[i] = label(form, text, QString::fromUtf8(warningNames[i]), 3600 + (i % 2) * 3900,
                             bottom + (i / 2) * 330, 3900, 330);
        // The palette turns only the text colour red; refresh decides visibility.
        QPalette p = warnings_[i]->palette();
        p.setColor(QPalette::WindowText, Qt::red);
        warnings_[i]->setPalette(p);
    }

    label(form, QStringLiteral("※１：１％増やすのに必要なパワーポイント"), QStringLiteral("lblNote1"), 240,
          bottom + 780, 4800, 300);
    label(form, QStringLiteral("※２：消費パワーポイント"), QStringLiteral("lblNote2"), 240, bottom + 1080,
          4800, 300);
    cmdShinki_ = place(new QPushButton(QStringLiteral("新規作成"), form), QStringLiteral("cmdShinki"), 7500,
                       bottom + 840, 1800, 450);
    cmdHelp_ = place(new QPushButton(QStringLiteral("ヘルプ"), form), QStringLiteral("cmdHelp"), 9480,
                     bottom + 840, 1800, 450);
    cmdShinki_->setAutoDefault(false);
    cmdHelp_->setAutoDefault(false);

    connect(cmdShinki_, &QPushButton::clicked, this, [this] {
        model_.clear();
        refresh();
    });
    connect(cmdHelp_, &QPushButton::clicked, this,
            [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(helpPage_)); });
    connect(mnuOpen_, &QAction::triggered, this, &PitchEditorWindow::openFile);
    connect(mnuSave_, &QAction::triggered, this, &PitchEditorWindow::saveAs);
    // Overwrite saves through the model with no dialog, and refresh then shows the resulting
    // caption and menu state.
    connect(mnuSaveUwa_, &QAction::triggered, this, [this] {
        model_.overwrite();
        refresh();
    });
    // Closing through QWidget::close goes through closeEvent, so the closed callback runs for the
    // menu too.
    connect(mnuEnd_, &QAction::triggered, this, &QWidget::close);
    refresh();
}

// Builds one frame inside form_ with four column heads, one line per row (caption, cost,
// percentage box, percent sign, consumed label) and a totals line. It stores the widgets in
// boxes_[t], consumed_[t], percentTotal_[t] and consumedTotal_[t] for refresh and commitBox.
void PitchEditorWindow::buildTable(PitchTable table, int left, int top) {
    const int t = static_cast<int>(table);
    // rows must be at most 10, the size of boxes_ and consumed_; slots past rows stay null, and
    // every loop over them stops at TableRowCount.
    const int rows = TableRowCount(table);
    auto* frame = place(new QGroupBox(QString::fromUtf8(TableCaption(table)), form_),
                        QStringLiteral("fra_%1").arg(QString::fromUtf8(tableSuffix(table))), left, top,
                        kFrameWidth, kRowsTop + 10 * kRowHeight + 480);
    label(frame, QStringLiteral("種類"), QString(), 120, 270, 1500, 270, Qt::AlignCenter);
    label(frame, QStringLiteral("※１"), QString(), 1620, 270, 420, 270, Qt::AlignCenter);
    label(frame, QStringLiteral("割り振り"), QString(), 2040, 270, 900, 270, Qt::AlignCenter);
    label(frame, QStringLiteral("※２"), QString(), 2940, 270, 720, 270, Qt::AlignCenter);
    const QString suffix = QString::fromUtf8(tableSuffix(table));
    // One validator owned by the frame is shared by all boxes of the table; it accepts zero to
    // three digits, so empty or 0 to 999, with no sign.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), frame);
    for (int row = 0; row < rows; ++row) {
        // Row y inside the frame, e.g. row 2 at 540 + 2 * 330 = 1200.
        const int y = kRowsTop + row * kRowHeight;
        const TableRow& r = TableRows(table)[row];
        label(frame, QString::fromUtf8(r.caption), QString(), 120, y, 1500, kRowHeight);
        label(frame, QStringLiteral("(%1)").arg(r.cost), QString(), 1620, y, 420, kRowHeight,
              Qt::AlignCenter);
        // Inset 15 twips top and bottom, so each box is 300 twips tall inside its 330-twip row.
        QLineEdit* box = place(new QLineEdit(frame), QStringLiteral("txtPercent_%1_%2").arg(suffix).arg(row),
                               2040, y + 15, 600, kRowHeight - 30);
        box->setAlignment(Qt::AlignRight);
        box->setValidator(digits);
        box->installEventFilter(this);
        boxes_[t][row] = box;
        label(frame, QStringLiteral("％"), QString(), 2660, y, 240, kRowHeight);
        consumed_[t][row] = label(frame, QString(), QStringLiteral("lblPower_%1_%2").arg(suffix).arg(row),
                                  2940, y, 600, kRowHeight, Qt::AlignRight | Qt::AlignVCenter);
    }
    // The totals line sits below the full ten-row area whatever the row count: 540 + 3300 + 60 =
    // 3900.
    const int y = kRowsTop + 10 * kRowHeight + 60;
    label(frame, QStringLiteral("計"), QString(), 120, y, 1500, kRowHeight,
          Qt::AlignRight | Qt::AlignVCenter);
    percentTotal_[t] = label(frame, QString(), QStringLiteral("lblKei_%1").arg(suffix), 2040, y, 600,
                             kRowHeight, Qt::AlignRight | Qt::AlignVCenter);
    label(frame, QStringLiteral("％"), QString(), 2660, y, 240, kRowHeight);
    consumedTotal_[t] = label(frame, QString(), QStringLiteral("lblPowerKei_%1").arg(suffix), 2940, y, 600,
                              kRowHeight, Qt::AlignRight | Qt::AlignVCenter);
}

// Reads the view once and rewrites the title, every box and consumed label, the totals, each
// warning's visibility, the remaining power and the enabling of the two save actions.
void PitchEditorWindow::refresh() {
    const EditorView& v = model_.view();
    setWindowTitle(QString::fromStdString(v.caption));
    if (txtName_->text().toStdString() != model_.name())
        txtName_->setText(QString::fromStdString(model_.name()));
    for (int t = 0; t < 3; ++t) {
        const auto table = static_cast<PitchTable>(t);
        for (int row = 0; row < TableRowCount(table); ++row) {
            // The model's text for a box replaces whatever is in it; setText does not pass through
            // commitBox, which runs only on focus out or save.
            boxes_[t][row]->setText(QString::fromStdString(v.tables[t].percent[row]));
            consumed_[t][row]->setText(QString::number(v.tables[t].consumed[row]));
        }
        percentTotal_[t]->setText(QString::number(v.tables[t].percentTotal));
        consumedTotal_[t]->setText(QString::number(v.tables[t].consumedTotal));
        warnings_[t]->setVisible(v.tables[t].warning);
    }
    warnings_[3]->setVisible(v.powerWarning);
    lblPowerKei_->setText(QString::number(v.remaining));
    mnuSave_->setEnabled(v.saveAsEnabled);
    mnuSaveUwa_->setEnabled(v.overwriteEnabled);
}

// Finds the box's table and row by a linear search over boxes_, sends its text to the model and
// redraws. A box that is not found, such as txtName_ when saveAs passes the focused widget, does
// nothing.
void PitchEditorWindow::commitBox(QLineEdit* box) {
    for (int t = 0; t < 3; ++t) {
        for (int row = 0; row < TableRowCount(static_cast<PitchTable>(t)); ++row) {
            if (boxes_[t][row] == box) {
                model_.setPercent(static_cast<PitchTable>(t), row, box->text().toStdString());
                refresh();
                return;
            }
        }
    }
}

// Only QLineEdits are handled here; other objects go straight to the base. Handled keys return
// true, so the box never sees them.
bool PitchEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box == nullptr)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // focusNextChild follows the tab order, which is creation order: the name box,
                // then table by table, row by row.
                focusNextChild();
                return true;
            }
            if (box != txtName_ && key->key() == Qt::Key_Down) {
                focusNextChild();
                return true;
            }
            if (box != txtName_ && key->key() == Qt::Key_Up) {
                focusPreviousChild();
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
            if (box != txtName_)
                QTimer::singleShot(0, box, &QLineEdit::selectAll);
            break;
        case QEvent::FocusOut:
            if (box != txtName_)
                commitBox(box);
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

// choosePath runs the open dialog started at openDialogStart. An empty result leaves everything as
// it is; otherwise the model opens the path and the window redraws.
void PitchEditorWindow::openFile() {
    const auto path =
        model_.choosePath([this] { return AskPitcherFileToOpen(this, model_.openDialogStart()); });
    if (!path)
        return;
    model_.open(*path);
    refresh();
}

void PitchEditorWindow::saveAs() {
    // The box being edited counts before the file is written.
    if (auto* box = qobject_cast<QLineEdit*>(focusWidget()))
        commitBox(box);
    // After the commit, saving continues only while the view still allows save-as and the model
    // says the name is ready.
    if (!model_.view().saveAsEnabled || !model_.nameReadyForSave())
        return;
    const auto path =
        model_.choosePath([this] { return AskPitcherFileToSave(this, model_.saveDialogStart()); });
    if (!path)
        return;
    model_.saveAs(*path);
    refresh();
}

// The callback, when set, runs before the base handler accepts the close.
void PitchEditorWindow::closeEvent(QCloseEvent* event) {
    if (closed_)
        closed_();
    QWidget::closeEvent(event);
}

}  // namespace zephron::pitchers
