// frmInfomation "お知らせ": three advertisement slots (picture and text), the address of the
// advertising page, the box that keeps the panel away next time and 閉じる, usable after three
// seconds. Modal, without a close box; the content was loaded before it opens.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <functional>
#include <optional>

#include "internet/model/notices.h"

namespace zephron::internet {

// The slots' picture size.
constexpr int kNoticePictureWidth = 300;
constexpr int kNoticePictureHeight = 90;

// The program's own picture for a slot with none.
QPixmap DefaultNoticePicture();
// A served picture, read with a size limit; nullopt when it cannot be read.
std::optional<QPixmap> LoadNoticePicture(const QString& path);

struct NoticesActions {
    std::function<void(int slot)> pictureClicked;  // slot 0-2
    std::function<void()> advertisingPageClicked;
    std::function<void(bool skipNextTime)> closed;
};

class NoticesWindow final : public QDialog {
    Q_OBJECT
  public:
    static constexpr int kCloseDelayMs = 3000;

    NoticesWindow(const NoticesContent& content, const QString& advertisingAddress, NoticesActions actions,
                  QWidget* parent = nullptr);

    QLabel* picture(int slot) const { return pctKoukoku_[slot]; }
    QPlainTextEdit* text(int slot) const { return txtKoukoku_[slot]; }
    // Whether slot's picture is the program's own.
    bool showsDefaultPicture(int slot) const { return defaultPicture_[slot]; }
    QLabel* addressLabel() const { return lblURL_; }
    QCheckBox* skipBox() const { return chkSkip_; }
    QPushButton* closeButton() const { return cmdClose_; }
    QTimer* closeTimer() { return &timer1_; }

  public slots:
    // No close box and no Esc: only 閉じる closes it.
    void reject() override {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void closePanel();

    NoticesActions actions_;
    std::array<QLabel*, kNoticeSlots> pctKoukoku_{};
    std::array<QPlainTextEdit*, kNoticeSlots> txtKoukoku_{};
    std::array<bool, kNoticeSlots> defaultPicture_{};
    QLabel* lblURL_ = nullptr;
    QCheckBox* chkSkip_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    QTimer timer1_;
};

}  // namespace zephron::internet
