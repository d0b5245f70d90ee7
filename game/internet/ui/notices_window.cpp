/*
 * Builds the start-up notices panel from content that is already loaded. It shows an advertising
 * address label, which may be hidden, and kNoticeSlots rows, each with a picture and read-only
 * text. Served pictures go through LoadNoticePicture with size and allocation limits, and the slot
 * keeps DefaultNoticePicture when one cannot be read. Clicks on the labels reach eventFilter and
 * go on to the NoticesActions callbacks. The close button becomes usable only when timer1_ fires,
 * and closePanel reports the skip box before accepting.
 */
#include "internet/ui/notices_window.h"

#include <QGridLayout>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "kit/picture_file.h"

namespace zephron::internet {
namespace {

// A served picture larger than this on either side is not shown.
constexpr int kPictureMaxSide = 4096;
// This is QImageReader's allocation limit in megabytes: a read that would need more memory fails
// and gives a null image.
constexpr int kPictureAllocationMb = 64;

}  // namespace

// Drawn at the slot size, with a pen inset so the three-pixel frame stays inside the pixmap and
// the caption centred.
QPixmap DefaultNoticePicture() {
    QPixmap pixmap(kNoticePictureWidth, kNoticePictureHeight);
    pixmap.fill(QColor(255, 248, 220));
    QPainter painter(&pixmap);
    painter.setPen(QPen(QColor(218, 165, 32), 3));
    painter.drawRect(pixmap.rect().adjusted(1, 1, -2, -2));
    QFont font = painter.font();
    font.setPointSize(16);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(178, 34, 34));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("広告募集中！"));
    return pixmap;
}

std::optional<QPixmap> LoadNoticePicture(const QString& path) {
    // Refused before any decoding when the kit check says the file is not loadable.
    if (!kit::IsLoadablePicture(path))
        return std::nullopt;
    QImageReader reader(path);
    reader.setAllocationLimit(kPictureAllocationMb);
    // The size comes from the header without decoding the pixels, so a 5000x10 picture is refused
    // before it is read.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kPictureMaxSide || size.height() > kPictureMaxSide)
        return std::nullopt;
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    // With KeepAspectRatio a 600x90 picture becomes 300x45, which the centred label shows inside
    // its 300x90 area.
    return QPixmap::fromImage(image.scaled(kNoticePictureWidth, kNoticePictureHeight, Qt::KeepAspectRatio,
                                           Qt::SmoothTransformation));
}

NoticesWindow::NoticesWindow(const NoticesContent& content, const QString& advertisingAddress,
                             NoticesActions actions, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      actions_(std::move(actions)) {
    setObjectName(QStringLiteral("frmInfomation"));
    setWindowTitle(QStringLiteral("お知らせ"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    auto* label2 = new QLabel(QStringLiteral("広告を載せたい方は下記のURLより詳細をご覧下さい"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setStyleSheet(QStringLiteral("color: green;"));
    layout->addWidget(label2);
    lblURL_ = new QLabel(this);
    lblURL_->setObjectName(QStringLiteral("lblURL"));
    // Plain text, so the address is never rendered as rich text.
    lblURL_->setTextFormat(Qt::PlainText);
    lblURL_->setText(advertisingAddress);
    lblURL_->setStyleSheet(QStringLiteral("color: blue; font-weight: bold; text-decoration: underline;"));
    lblURL_->setCursor(Qt::PointingHandCursor);
    lblURL_->installEventFilter(this);
    lblURL_->setVisible(!advertisingAddress.isEmpty());  // no web server configured
    layout->addWidget(lblURL_);

    auto* slotGrid = new QGridLayout;
    // Drawn once and set on every slot that has no readable picture.
    const QPixmap builtIn = DefaultNoticePicture();
    for (int i = 0; i < kNoticeSlots; ++i) {
        pctKoukoku_[i] = new QLabel(this);
        pctKoukoku_[i]->setObjectName(QStringLiteral("pctKoukoku_%1").arg(i));
        pctKoukoku_[i]->setFixedSize(kNoticePictureWidth, kNoticePictureHeight);
        pctKoukoku_[i]->setAlignment(Qt::AlignCenter);
        pctKoukoku_[i]->setCursor(Qt::PointingHandCursor);
        pctKoukoku_[i]->installEventFilter(this);
        // A picture that cannot be read leaves the slot as it was: the program's own.
        const auto served = content.pictures[i]
                                ? LoadNoticePicture(QString::fromStdString(*content.pictures[i]))
                                : std::nullopt;
        pctKoukoku_[i]->setPixmap(served ? *served : builtIn);
        // This is also true when a picture was served but failed to load.
        defaultPicture_[i] = !served.has_value();

        txtKoukoku_[i] = new QPlainTextEdit(this);
        txtKoukoku_[i]->setObjectName(QStringLiteral("txtKoukoku_%1").arg(i));
        txtKoukoku_[i]->setReadOnly(true);
        txtKoukoku_[i]->setFixedSize(260, kNoticePictureHeight);
        // Served text is shown as it is, never as markup.
        txtKoukoku_[i]->setPlainText(QString::fromStdString(content.texts[i]));
        slotGrid->addWidget(pctKoukoku_[i], i, 0);
        slotGrid->addWidget(txtKoukoku_[i], i, 1);
    }
    layout->addLayout(slotGrid);

    chkSkip_ =
        new QCheckBox(QStringLiteral("次回からこの画面を表示しない場合、チェックしてください。"), this);
    chkSkip_->setObjectName(QStringLiteral("chkSkip"));
    layout->addWidget(chkSkip_);
    cmdClose_ = new QPushButton(QStringLiteral("閉じる"), this);
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    // Disabled until timer1_ fires.
    cmdClose_->setEnabled(false);
    layout->addWidget(cmdClose_, 0, Qt::AlignHCenter);
    connect(cmdClose_, &QPushButton::clicked, this, &NoticesWindow::closePanel);

    // Timer1: the panel stays at least three seconds.
    timer1_.setSingleShot(true);
    timer1_.setInterval(kCloseDelayMs);
    // Tied to the button, so the connection is dropped if the button is destroyed first.
    connect(&timer1_, &QTimer::timeout, cmdClose_, [this] { cmdClose_->setEnabled(true); });
    timer1_.start();
    // The pictures take no keyboard focus: the box is where a keyboard starts.
    chkSkip_->setFocus();
}

bool NoticesWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button release acts; presses and other buttons go on to QDialog's filter.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == lblURL_ && actions_.advertisingPageClicked) {
            actions_.advertisingPageClicked();
            // Returning true consumes the event, so the label does nothing further with it.
            return true;
        }
        for (int i = 0; i < kNoticeSlots; ++i) {
            // The index passed is 0-based, from 0 to kNoticeSlots - 1.
            if (watched == pctKoukoku_[i] && actions_.pictureClicked) {
                actions_.pictureClicked(i);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void NoticesWindow::closePanel() {
    timer1_.stop();
    // Reported before accept, so the owner's callback sees the skip box while the panel still
    // exists.
    if (actions_.closed)
        actions_.closed(chkSkip_->isChecked());
    accept();
}

}  // namespace zephron::internet
