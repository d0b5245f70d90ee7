/*
 * Builds the setup dialog from three views stacked in one layout: a welcome panel, a read-me
 * viewer and a main view with the message, the folder field and the option boxes. Render makes the
 * widgets match a MainWindowState and can be called again at any time, so the widgets only show
 * state and hold no rules of their own. Button presses and a browsed folder go out as signals, and
 * the Folder and Checked getters read back what the person set. A close that is not forced goes
 * through the close guard first, and CloseNow is the way back in once the guard agrees.
 */
#include "setup/ui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

#include "setup/model/paths.h"
#include "setup/ui/message_boxes.h"

namespace zephron::setup {
namespace {

// Every option box starts checked and disabled; Render enables each one later from
// state.shortcutEnabled.
QCheckBox* MakeBox(QWidget* parent, const char* name, const QString& caption) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setChecked(true);
    box->setEnabled(false);
    return box;
}

}  // namespace

// CustomizeWindowHint with only WindowTitleHint keeps the title bar but none of the default
// title-bar buttons, so the window can be closed only through the buttons or a programmatic close.
MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("frmMain");
    // While this window is open, input to the program's other windows, the background window among
    // them, is blocked.
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);

    // Welcome panel.
    fraTitle_ = new QWidget(this);
    fraTitle_->setObjectName("fraTitle");
    auto* titleLayout = new QVBoxLayout(fraTitle_);
    auto* heading = new QHBoxLayout;
    auto* icon1 = new QLabel(fraTitle_);
    icon1->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    auto* names = new QVBoxLayout;
    auto* caption1 = new QLabel("汎用32Bitセットアッププログラム", fraTitle_);
    auto* caption2 = new QLabel("Ventrel Professional", fraTitle_);
    QFont big = caption2->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    big.setItalic(true);
    caption2->setFont(big);
    names->addWidget(caption1);
    names->addWidget(caption2);
    auto* icon2 = new QLabel(fraTitle_);
    icon2->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(48, 48));
    heading->addWidget(icon1);
    heading->addLayout(names, 1);
    heading->addWidget(icon2);
    titleLayout->addLayout(heading);
    lblTitleMessage_ = new QLabel(fraTitle_);
    lblTitleMessage_->setObjectName("lblTitleMessage");
    lblTitleMessage_->setWordWrap(true);
    lblTitleMessage_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    titleLayout->addWidget(lblTitleMessage_, 1);
    // The title, read-me and message panels get stretch 1 and the folder and option groups keep
    // their natural height; Render shows only one view at a time, and hidden widgets take no room
    // in the layout.
    layout->addWidget(fraTitle_, 1);

    // Read-me view.
    fraReadme_ = new QGroupBox(this);
    fraReadme_->setObjectName("fraReadme");
    auto* readmeLayout = new QVBoxLayout(fraReadme_);
    txtReadme_ = new QPlainTextEdit(fraReadme_);
    txtReadme_->setObjectName("txtReadme");
    txtReadme_->setReadOnly(true);
    readmeLayout->addWidget(txtReadme_);
    layout->addWidget(fraReadme_, 1);

    // Main view.
    grpMessage_ = new QGroupBox("メッセージ", this);
    grpMessage_->setObjectName("grpMessage");
    auto* messageLayout = new QVBoxLayout(grpMessage_);
    lblMessage_ = new QLabel(grpMessage_);
    lblMessage_->setObjectName("lblMessage");
    lblMessage_->setWordWrap(true);
    lblMessage_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lblMessage_->setMinimumHeight(80);
    messageLayout->addWidget(lblMessage_);
    layout->addWidget(grpMessage_, 1);

    grpSetupFolder_ = new QGroupBox("セットアップフォルダ", this);
    grpSetupFolder_->setObjectName("grpSetupFolder");
    auto* folderLayout = new QHBoxLayout(grpSetupFolder_);
    txtFolder_ = new QLineEdit(grpSetupFolder_);
    txtFolder_->setObjectName("txtFolder");
    txtFolder_->setEnabled(false);
    btnRefer_ = new QPushButton("参照(&R)", grpSetupFolder_);
    btnRefer_->setObjectName("btnRefer");
    btnRefer_->setEnabled(false);
    folderLayout->addWidget(txtFolder_, 1);
    folderLayout->addWidget(btnRefer_);
    layout->addWidget(grpSetupFolder_);

    grpOption_ = new QGroupBox("セットアップオプション", this);
    grpOption_->setObjectName("grpOption");
    auto* optionLayout = new QVBoxLayout(grpOption_);
    chkOverWrite_ =
        MakeBox(grpOption_, "chkOverWrite",
                "自動的に上書きする（同名ファイルが存在した場合は，最新ファイルをコピーします）．");
    optionLayout->addWidget(chkOverWrite_);
    fraShortCut_ = new QGroupBox("ショートカットの作成", grpOption_);
    fraShortCut_->setObjectName("fraShortCut");
    auto* shortcutLayout = new QHBoxLayout(fraShortCut_);
    chkSCutDesktop_ = MakeBox(fraShortCut_, "chkSCutDesktop", "デスクトップ");
    chkSCutStartMenu_ = MakeBox(fraShortCut_, "chkSCutStartMenu", "スタートメニュー");
    chkSCutStartUp_ = MakeBox(fraShortCut_, "chkSCutStartUp", "スタートアップ");
    chkSCutSendTo_ = MakeBox(fraShortCut_, "chkSCutSendTo", "送る");
    for (QCheckBox* box : {chkSCutDesktop_, chkSCutStartMenu_, chkSCutStartUp_, chkSCutSendTo_}) {
        shortcutLayout->addWidget(box);
    }
    optionLayout->addWidget(fraShortCut_);
    lblUnSetupInfo_ = new QLabel(
        "　アンセットアップ(アンインストール)"
        "フォルダの中で，コピーされたファイル以外に追加削除するファイルをチェック("
        "選択)してください．",
        grpOption_);
    lblUnSetupInfo_->setObjectName("lblUnSetupInfo");
    lblUnSetupInfo_->setWordWrap(true);
    // The note stays hidden until Render switches to the uninstall layout.
    lblUnSetupInfo_->hide();
    optionLayout->addWidget(lblUnSetupInfo_);
    layout->addWidget(grpOption_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnEvent_ = new QPushButton(this);
    btnEvent_->setObjectName("btnEvent");
    btnEvent_->setEnabled(false);
    btnEnd_ = new QPushButton("セットアップ終了(&E)", this);
    btnEnd_->setObjectName("btnEnd");
    btnEnd_->setEnabled(false);
    // Return presses the focused button, as in a dialog.
    btnEvent_->setAutoDefault(true);
    btnEnd_->setAutoDefault(true);
    buttons->addWidget(btnEvent_);
    buttons->addWidget(btnEnd_);
    layout->addLayout(buttons);

    // The window only forwards the presses; whatever they do happens in the code connected to
    // these signals.
    connect(btnEvent_, &QPushButton::clicked, this, &MainWindow::EventPressed);
    connect(btnEnd_, &QPushButton::clicked, this, &MainWindow::EndPressed);
    connect(btnRefer_, &QPushButton::clicked, this, &MainWindow::BrowseFolder);
    setFixedSize(600, 460);
}

// Every call sets every widget from the state, so calling it twice with the same state changes
// nothing.
void MainWindow::Render(const MainWindowState& state) {
    // Each panel is visible only while state.view names it.
    fraTitle_->setVisible(state.view == MainView::Title);
    fraReadme_->setVisible(state.view == MainView::Readme);
    for (QWidget* panel : {static_cast<QWidget*>(grpMessage_), static_cast<QWidget*>(grpSetupFolder_),
                           static_cast<QWidget*>(grpOption_)}) {
        panel->setVisible(state.view == MainView::Main);
    }
    if (state.uninstall && !uninstallLayout_) {
        // Once, so that the person's changes to the boxes stay.
        uninstallLayout_ = true;
        grpOption_->setTitle("アンセットアップ(アンインストール)オプション");
        grpSetupFolder_->setTitle("アンセットアップ(アンインストール)フォルダ");
        fraShortCut_->setTitle("ファイルの追加削除");
        chkOverWrite_->hide();
        txtFolder_->setReadOnly(true);
        lblUnSetupInfo_->show();
        // In delete-all mode the first box stands for the whole folder and the other three are
        // hidden. Otherwise the first two boxes become the INI and GID boxes and the last two stay
        // on screen with empty captions.
        if (state.deleteAllMode) {
            chkSCutDesktop_->setText("アンセットアップ(アンインストール)フォルダ以下の全ファイル・フォルダ");
            for (QCheckBox* box : {chkSCutStartMenu_, chkSCutStartUp_, chkSCutSendTo_}) {
                box->hide();
            }
        } else {
            chkSCutDesktop_->setText("*.INIファイル");
            chkSCutStartMenu_->setText("*.GIDファイル");
            chkSCutStartUp_->setText(QString());
            chkSCutSendTo_->setText(QString());
        }
        // The checked states are copied only during this one-time switch; later renders leave the
        // checks alone.
        chkSCutDesktop_->setChecked(state.boxChecked.desktop);
        chkSCutStartMenu_->setChecked(state.boxChecked.startMenu);
        chkSCutStartUp_->setChecked(state.boxChecked.startup);
        chkSCutSendTo_->setChecked(state.boxChecked.sendTo);
    }
    lblTitleMessage_->setText(ToQString(state.titleMessage));
    fraReadme_->setTitle(ToQString(state.readmeTitle));
    // A long text is set once per change, never compared on every render.
    if (readmeRevision_ != state.readmeRevision) {
        readmeRevision_ = state.readmeRevision;
        txtReadme_->setPlainText(ToQString(state.readmeText));
    }
    QPalette readmePalette = txtReadme_->palette();
    // A set readmeSilver gives a grey background; otherwise the viewer gets this window's own Base
    // colour.
    readmePalette.setColor(QPalette::Base,
                           state.readmeSilver ? QColor(192, 192, 192) : palette().color(QPalette::Base));
    txtReadme_->setPalette(readmePalette);
    // Vertical wraps at the widget width, with the vertical bar always on and no horizontal bar.
    // Horizontal turns off wrapping and the vertical bar. Any other value turns off wrapping and
    // leaves both bars always on.
    const bool wrap = state.readmeScrollBars == ScrollBars::Vertical;
    txtReadme_->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    txtReadme_->setVerticalScrollBarPolicy(
        state.readmeScrollBars == ScrollBars::Horizontal ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    txtReadme_->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    lblMessage_->setText(ToQString(state.message));
    // Setting the text only when it differs keeps the cursor and any unsaved typing in the field
    // across renders.
    if (txtFolder_->text() != ToQString(state.folder)) {
        txtFolder_->setText(ToQString(state.folder));
    }
    // During uninstall the field is enabled but set read-only above, so its path can be selected
    // and copied but not edited.
    txtFolder_->setEnabled(state.folderEnabled || state.uninstall);
    btnRefer_->setEnabled(state.folderEnabled);
    chkOverWrite_->setEnabled(state.overwriteEnabled);
    chkSCutDesktop_->setEnabled(state.shortcutEnabled.desktop);
    chkSCutStartMenu_->setEnabled(state.shortcutEnabled.startMenu);
    chkSCutStartUp_->setEnabled(state.shortcutEnabled.startup);
    chkSCutSendTo_->setEnabled(state.shortcutEnabled.sendTo);
    btnEvent_->setText(ToQString(state.eventCaption));
    btnEvent_->setEnabled(state.eventEnabled);
    btnEnd_->setText(ToQString(state.endCaption));
    btnEnd_->setEnabled(state.endEnabled);
    btnEnd_->setVisible(state.endVisible);
    // Focus goes to the event button when it is enabled, otherwise to the end button; with
    // autoDefault on, Return then presses the button a render has just made active.
    if (state.eventEnabled) {
        btnEvent_->setFocus();
    } else if (state.endEnabled) {
        btnEnd_->setFocus();
    }
}

// Returns the text as typed; only a browsed folder gets a trailing separator added.
QString MainWindow::FolderText() const {
    return txtFolder_->text();
}

bool MainWindow::OverwriteChecked() const {
    return chkOverWrite_->isChecked();
}

ShortcutBoxes MainWindow::ShortcutChecked() const {
    return {chkSCutDesktop_->isChecked(), chkSCutStartMenu_->isChecked(), chkSCutStartUp_->isChecked(),
            chkSCutSendTo_->isChecked()};
}

// The dialog opens without blocking and deletes itself when closed. Only a chosen folder changes
// the field, which then gets a trailing separator before FolderChosen reports the field's new
// text.
void MainWindow::BrowseFolder() {
    auto* dialog = new QFileDialog(this, "セットアップフォルダを選択してください．", txtFolder_->text());
    dialog->setObjectName("dlgFolder");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& folder) {
        txtFolder_->setText(ToQString(WithTrailingSeparator(ToStdString(folder))));
        emit FolderChosen(txtFolder_->text());
    });
    dialog->open();
}

// closing_ lets the closeEvent that close() triggers pass the guard, so a close the guard has
// approved does not ask again.
void MainWindow::CloseNow() {
    closing_ = true;
    close();
}

// Without a guard, or after CloseNow, the close goes ahead. Otherwise it is refused for now and
// the guard gets a callback that can finish the close later, for example after a question is
// answered; if the guard never calls it, the window stays open.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (closing_ || !closeGuard_) {
        event->accept();
        return;
    }
    event->ignore();
    closeGuard_([this] { CloseNow(); });
}

}  // namespace zephron::setup
