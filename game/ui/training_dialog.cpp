/*
 * Builds the modal pitch-kind dialog as a view of a TrainingSelection. Every click, and each typed
 * character the filter takes, goes to the model first; refresh then writes the model's whole state
 * back into the controls. Signals are blocked while refresh writes, so the controls' own change
 * signals never echo back into the model. One event filter on the option buttons, the lists and
 * OK/Cancel turns typed characters into model keys and moves focus to OK. run resets the outcome
 * to Closed, and only the OK and Cancel buttons overwrite it.
 */
#include "ui/training_dialog.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QUrl>

#include "kit/twips.h"
#include "kit/window_placement.h"

using namespace zephron::core;
using namespace zephron::kit;

namespace zephron::ui {
namespace {

template <std::size_t N>
void fill(QListWidget* list, const std::array<const char*, N>& items) {
    for (const char* item : items)
        list->addItem(QString::fromUtf8(item));
}

// Only the enabled look: a control disabled by a level choice greys like the others.
void paint(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::WindowText, colour);
        p.setColor(group, QPalette::Text, colour);
    }
    w->setPalette(p);
}

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

TrainingDialog::TrainingDialog(TrainingSelection& model, const QString& helpPage, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      model_(model) {
    setObjectName("frmSel_Kyushu");
    setWindowTitle(QStringLiteral("球種選択"));
    setModal(true);
    setFixedSize(px(7710 - 120), px(3615 + 120));
    QFont big = font();
    big.setPointSizeF(11.25);
    QFont small = font();
    small.setPointSizeF(9.75);
    setFont(big);

    // A boxed white label across the top that shows the model's pitch name or level text.
    lblKyushu_ = place(new QLabel(this), "lblKyushu", 120, 120, 5655, 300);
    lblKyushu_->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblKyushu_->setAutoFillBackground(true);
    QPalette white = lblKyushu_->palette();
    white.setColor(QPalette::Window, Qt::white);
    lblKyushu_->setPalette(white);

    auto* frame = place(new QGroupBox(QStringLiteral("球種"), this), "fraKyushu", 120, 480, 1695, 3015);
    // Eleven option buttons whose index n matches option n of the model: 0 is own choice and 1 to
    // 10 are the levels, stacked 240 apart inside the frame.
    for (int n = 0; n <= 10; ++n) {
        optLevel_[n] = place(new QRadioButton(text(TrainingSelection::optionCaption(n)), frame),
                             ("optLevel_" + std::to_string(n)).c_str(), 120, 240 + 240 * n, 1500, 240);
        optLevel_[n]->setFont(small);
        connect(optLevel_[n], &QRadioButton::toggled, this, [this, n](bool on) {
            // toggled also fires for the button that loses its check; only the newly checked one
            // is passed to the model.
            if (on) {
                model_.selectOption(n);
                refresh();
            }
        });
    }

    static const char* const kHeadings[3] = {"スピード", "ストップ", "特殊"};
    static constexpr int kHeadingLeft[3] = {2040, 3840, 5760};
    for (int i = 0; i < 3; ++i) {
        headings_[i] = place(new QLabel(QString::fromUtf8(kHeadings[i]), this),
                             ("Label" + std::to_string(i + 1)).c_str(), kHeadingLeft[i], 600, 1815, 255);
        headings_[i]->setFont(small);
    }
    const auto boxed = [&](const char* name, int left) {
        auto* l = place(new QLabel(this), name, left, 840, 1815, 255);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setFont(small);
        return l;
    };
    lblSpeed_ = boxed("lblSpeed", 1920);
    lblStop_ = boxed("lblStop", 3840);
    lblMakyu_ = boxed("lblMakyu", 5760);
    lstSpeed_ = place(new QListWidget(this), "lstSpeed", 1920, 1080, 1815, 2010);
    lstStop_ = place(new QListWidget(this), "lstStop", 3840, 1080, 1815, 2010);
    lstMakyu_ = place(new QListWidget(this), "lstMakyu", 5760, 1080, 1815, 2010);
    fill(lstSpeed_, TrainingSelection::speedItems());
    fill(lstStop_, TrainingSelection::stopItems());
    fill(lstMakyu_, TrainingSelection::specialItems());
    for (QListWidget* list : {lstSpeed_, lstStop_, lstMakyu_})
        list->setFont(small);
    // currentRowChanged also fires when code calls setCurrentRow. refresh blocks it, so these
    // handlers run only for user changes or for changes made through the dialog's accessors.
    connect(lstSpeed_, &QListWidget::currentRowChanged, this, [this](int row) {
        model_.clickSpeed(row);
        refresh();
    });
    connect(lstStop_, &QListWidget::currentRowChanged, this, [this](int row) {
        model_.clickStop(row);
        refresh();
    });
    connect(lstMakyu_, &QListWidget::currentRowChanged, this, [this](int row) {
        model_.clickSpecial(row);
        refresh();
    });

    chkHonki_ = place(new QCheckBox(QStringLiteral("本気モード"), this), "chkHonki", 6000, 120, 1695, 225);
    paint(chkHonki_, Qt::red);
    connect(chkHonki_, &QCheckBox::toggled, this, [this](bool on) {
        model_.setHonki(on);
        refresh();
    });
    chkLast_ = place(new QCheckBox(QStringLiteral("最後の１球"), this), "chkLast", 6000, 360, 1695, 225);
    paint(chkLast_, Qt::blue);
    connect(chkLast_, &QCheckBox::toggled, this, [this](bool on) {
        model_.setLast(on);
        refresh();
    });

    cmdOk_ = place(new QPushButton(QStringLiteral("ＯＫ"), this), "cmdOk", 2640, 3240, 1455, 375);
    cmdCancel_ =
        place(new QPushButton(QStringLiteral("キャンセル"), this), "cmdCancel", 4320, 3240, 1455, 375);
    cmdHelp_ = place(new QPushButton(QStringLiteral("ヘルプ"), this), "cmdHelp", 6000, 3240, 1455, 375);
    cmdOk_->setDefault(true);
    connect(cmdOk_, &QPushButton::clicked, this, [this] {
        outcome_ = Outcome::Ok;
        accept();
    });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] {
        // Cancel is the only exit that calls the model's cancel; Esc and the close box reject
        // without it.
        model_.cancel();
        outcome_ = Outcome::Cancel;
        reject();
    });
    // Copied so the lambda holds its own path. The button is enabled only if the file exists when
    // the dialog is built, and this is not checked again later.
    const QString help = helpPage;
    cmdHelp_->setEnabled(QFileInfo::exists(help));
    connect(cmdHelp_, &QPushButton::clicked, this,
            [help] { QDesktopServices::openUrl(QUrl::fromLocalFile(help)); });

    // The option buttons, the lists and OK/Cancel share the dialog's keys.
    for (QWidget* w :
         {static_cast<QWidget*>(lstSpeed_), static_cast<QWidget*>(lstStop_), static_cast<QWidget*>(lstMakyu_),
          static_cast<QWidget*>(cmdOk_), static_cast<QWidget*>(cmdCancel_)}) {
        // The dialog filters these widgets' events, so eventFilter sees their keys before the
        // widgets do.
        w->installEventFilter(this);
    }
    for (QRadioButton* o : optLevel_)
        o->installEventFilter(this);
    refresh();
    optLevel_[TrainingSelection::kOwnChoice]->setFocus();
    CentreOnScreen(this);
}

TrainingDialog::Outcome TrainingDialog::run() {
    // Reset before exec so that Esc and the close box, which leave outcome_ alone or set Closed,
    // report Closed even on a second run.
    outcome_ = Outcome::Closed;
    exec();
    return outcome_;
}

void TrainingDialog::refresh() {
    // Held for the whole method: each setter below would otherwise fire its change signal and call
    // back into the model partway through the refresh.
    const QSignalBlocker blocks[] = {QSignalBlocker(lstSpeed_), QSignalBlocker(lstStop_),
                                     QSignalBlocker(lstMakyu_), QSignalBlocker(chkHonki_),
                                     QSignalBlocker(chkLast_)};
    for (int n = 0; n <= 10; ++n) {
        // Each option's signals are blocked while its enabled and checked state is written; the
        // model's option decides which one is checked.
        const QSignalBlocker block(optLevel_[n]);
        optLevel_[n]->setEnabled(model_.optionEnabled(n));
        optLevel_[n]->setChecked(model_.option() == n);
    }
    lstSpeed_->setCurrentRow(model_.speedIndex());
    lstStop_->setCurrentRow(model_.stopIndex());
    lstMakyu_->setCurrentRow(model_.specialIndex());
    chkHonki_->setChecked(model_.honki());
    chkLast_->setChecked(model_.last());
    lblSpeed_->setText(text(model_.speedLabel()));
    lblStop_->setText(text(model_.stopLabel()));
    lblMakyu_->setText(text(model_.specialLabel()));
    lblKyushu_->setText(text(model_.kyushuText()));
    // When a level is chosen the kind controls turn grey; chkLast is left out and stays usable for
    // every option.
    const bool kinds = model_.kindsEnabled();
    for (QWidget* w :
         {static_cast<QWidget*>(lstSpeed_), static_cast<QWidget*>(lstStop_), static_cast<QWidget*>(lstMakyu_),
          static_cast<QWidget*>(lblSpeed_), static_cast<QWidget*>(lblStop_), static_cast<QWidget*>(lblMakyu_),
          static_cast<QWidget*>(chkHonki_)}) {
        w->setEnabled(kinds);
    }
    for (QLabel* h : headings_)
        h->setEnabled(kinds);
    // The speed list, its label and the pitch-name label turn red for a serious pitch, while paint
    // leaves the disabled grey alone.
    const QColor speedColour = model_.speedRed() ? Qt::red : Qt::black;
    paint(lstSpeed_, speedColour);
    paint(lblSpeed_, speedColour);
    paint(lblKyushu_, speedColour);
}

bool TrainingDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        reject();  // at once: nothing is restored
        return true;
    }
    // Return, Enter and Space on a focused OK or Cancel go on to that button, so they press it
    // instead of reaching the model.
    const bool onButton = watched == cmdOk_ || watched == cmdCancel_;
    if (onButton &&
        (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space))
        return QDialog::eventFilter(watched, event);  // the focused button is pressed
    const QString typed = key->text();
    // Enter on any other watched widget is taken here, so it does not trigger the default OK
    // button.
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!enter && (typed.size() != 1 || !typed[0].isPrint()))
        return QDialog::eventFilter(watched, event);  // arrows and the like move as usual
    // Non-ASCII printable characters, such as full-width digits, become '\r' like Enter, which
    // selects nothing in the model.
    const char c =
        typed.size() == 1 && typed[0].unicode() < 0x80 ? static_cast<char>(typed[0].unicode()) : '\r';
    // Typing 3 selects level 3 if it is playable; refresh then shows it and focus goes to OK. The
    // key is consumed either way, so the lists' own type-ahead never runs.
    if (model_.typed(c) == TrainingSelection::KeyAction::FocusOk) {
        refresh();
        cmdOk_->setFocus();
    }
    return true;
}

void TrainingDialog::keyPressEvent(QKeyEvent* event) {
    // Esc that reaches the dialog itself also rejects at once, without the model's cancel.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TrainingDialog::closeEvent(QCloseEvent* event) {
    outcome_ = Outcome::Closed;  // the close box is Esc
    QDialog::closeEvent(event);
}

}  // namespace zephron::ui
