/*
 * A dialog that collects a ranking name and message for the current replay and sends them. The
 * captions and the preset name come from the NetRankingFlow it owns, and ShiftJisLimit limits both
 * text boxes. send asks the flow to prepare a submission, disables the input, runs the upload
 * through the WorkRunner it was given, and hands the outcome back to the flow before accepting.
 * While sending_ is set, a second send and any closing are both refused.
 */
#include "internet/ui/net_ranking_window.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>

#include "internet/model/net_ranking_files.h"
#include "internet/ui/shift_jis_limit.h"

namespace zephron::internet {
namespace {

QString q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

}  // namespace

NetRankingWindow::NetRankingWindow(std::unique_ptr<NetRankingFlow> flow,
                                   std::shared_ptr<FileTransfer> transfer, kit::WorkRunner run,
                                   const QString& helpPage, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      flow_(std::move(flow)),
      transfer_(std::move(transfer)),
      run_(std::move(run)),
      helpPage_(helpPage) {
    setObjectName(QStringLiteral("frmNetRanking"));
    setWindowTitle(QStringLiteral("インターネットランキングに応募する"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* facts = new QHBoxLayout;
    lblUserID_ = new QLabel(q(flow_->userIdCaption()), this);
    lblUserID_->setObjectName(QStringLiteral("lblUserID"));
    lblLevel_ = new QLabel(q(flow_->levelCaption()), this);
    lblLevel_->setObjectName(QStringLiteral("lblLevel"));
    lblTensu_ = new QLabel(q(flow_->scoreCaption()), this);
    lblTensu_->setObjectName(QStringLiteral("lblTensu"));
    for (QLabel* l : {lblUserID_, lblLevel_, lblTensu_})
        facts->addWidget(l);
    layout->addLayout(facts);

    layout->addWidget(new QLabel(QStringLiteral("ランキングに載せたい名前(10byte以内)"), this));
    txtName_ = new QLineEdit(this);
    txtName_->setObjectName(QStringLiteral("txtName"));
    // The validator is parented to the box, so it is freed along with it.
    txtName_->setValidator(new ShiftJisLimit(kNameMaxBytes, txtName_));
    txtName_->setText(q(flow_->presetName()));
    layout->addWidget(txtName_);
    layout->addWidget(new QLabel(QStringLiteral("ランキングに載せたい一言(40byte以内)"), this));
    txtMemo_ = new QLineEdit(this);
    txtMemo_->setObjectName(QStringLiteral("txtMemo"));
    txtMemo_->setValidator(new ShiftJisLimit(kMemoMaxBytes, txtMemo_));
    txtMemo_->setMinimumWidth(360);
    layout->addWidget(txtMemo_);

    auto* rankingRow = new QHBoxLayout;
    cmdRanking_ = new QPushButton(QStringLiteral("現在のランキングを見る"), this);
    cmdRanking_->setObjectName(QStringLiteral("cmdRanking"));
    rankingRow->addWidget(cmdRanking_);
    rankingRow->addWidget(new QLabel(QStringLiteral("←"), this));
    auto* hint = new QLabel(
        QStringLiteral("ランキング処理を軽減するため、ランキングに入るかどうかを事前に確認してください"),
        this);
    hint->setWordWrap(true);
    rankingRow->addWidget(hint, 1);
    layout->addLayout(rankingRow);

    auto* buttons = new QHBoxLayout;
    cmdMailSend_ = new QPushButton(QStringLiteral("ランキングに応募"), this);
    cmdMailSend_->setObjectName(QStringLiteral("cmdMailSend"));
    cmdHelp_ = new QPushButton(QStringLiteral("ヘルプ"), this);
    cmdHelp_->setObjectName(QStringLiteral("cmdHelp"));
    buttons->addStretch(1);
    buttons->addWidget(cmdMailSend_);
    buttons->addWidget(cmdHelp_);
    layout->addLayout(buttons);
    // No button is auto-default, so Enter in a text box presses nothing and cannot start a send by
    // accident.
    for (QPushButton* b : {cmdRanking_, cmdMailSend_, cmdHelp_})
        b->setAutoDefault(false);

    connect(cmdRanking_, &QPushButton::clicked, this, [this] { flow_->viewRanking(); });
    connect(cmdMailSend_, &QPushButton::clicked, this, &NetRankingWindow::send);
    connect(cmdHelp_, &QPushButton::clicked, this,
            [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(helpPage_)); });
}

void NetRankingWindow::reject() {
    // Esc and the close box also end up here, so the dialog cannot close under a running upload
    // whose done step still uses flow_.
    if (!sending_)
        QDialog::reject();
}

void NetRankingWindow::send() {
    if (sending_)
        return;
    const auto submission = flow_->prepare(txtName_->text().toStdString(), txtMemo_->text().toStdString());
    // An empty result means the flow refused the input, and the dialog stays open and editable.
    if (!submission)
        return;
    sending_ = true;
    for (QWidget* w :
         std::initializer_list<QWidget*>{cmdRanking_, cmdMailSend_, cmdHelp_, txtName_, txtMemo_})
        w->setEnabled(false);
    setCursor(Qt::WaitCursor);
    // The work sets this flag and the done step reads it. The thread's end orders the two, and
    // shared ownership keeps the flag alive until both are gone.
    auto connected = std::make_shared<bool>(false);
    // The submission is copied into each step, so neither depends on this stack frame.
    run_([transfer = transfer_, s = *submission, connected] { *connected = UploadSubmission(*transfer, s); },
         [self = QPointer<NetRankingWindow>(this), s = *submission, connected] {
             // This guards runners that call done after the dialog has been deleted.
             if (!self)
                 return;
             self->sending_ = false;
             self->unsetCursor();
             // The flow gets the upload's outcome first, and then the dialog closes whether or not
             // the upload connected.
             self->flow_->finish(s, *connected);
             self->accept();
         });
}

}  // namespace zephron::internet
