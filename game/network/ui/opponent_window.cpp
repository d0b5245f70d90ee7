/*
 * Builds the dialog for picking an opponent. On the left is the list of rows from the opponent
 * file, with a name box and four address boxes to add or delete rows. On the right are the answers
 * to a search, from which one row is requested. Search and request pass the selected rows to the
 * session, which later fills the right list through addFound. Every change to the file is followed
 * by reload, so the left list keeps mirroring file_.rows(). Closing goes through done, which tells
 * the session before the base class closes the dialog.
 */
#include "network/ui/opponent_window.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "kit/window_placement.h"
#include "network/model/match_rules.h"
#include "network/model/match_session.h"
#include "network/model/match_texts.h"

namespace zephron::network {
namespace {

// The rows line up in columns: address, bar, name.
QListWidget* rowList(const char* name, QWidget* parent) {
    // A fixed-pitch font is what keeps the address, bar and name columns aligned from row to row.
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    list->setMinimumWidth(240);
    return list;
}

// Returns the texts of the selected items in list order, or an empty vector when nothing is
// selected; callers test for that empty case and answer it with a message box.
std::vector<std::string> selectedRows(const QListWidget* list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isSelected())
            rows.push_back(list->item(i)->text().toStdString());
    }
    return rows;
}

}  // namespace

OpponentWindow::OpponentWindow(MatchSession& session, OpponentFile& file,
                               std::vector<std::string> localAddresses, core::Prompter& prompter,
                               QWidget* parent)
    : QDialog(parent),
      session_(session),
      file_(file),
      localAddresses_(std::move(localAddresses)),
      prompter_(prompter) {
    setObjectName("frmTsushin");
    setWindowTitle(QStringLiteral("対戦相手を決める"));
    // Application-modal: the other windows of the program take no input while the dialog is open.
    setWindowModality(Qt::ApplicationModal);
    // The dialog deletes itself once closed, so anything holding it must expect the pointer to
    // turn null.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QHBoxLayout(this);

    auto* left = new QGroupBox(this);
    auto* leftLayout = new QVBoxLayout(left);
    lstIP1_ = rowList("lstIP1", left);
    // Extended selection lets several known rows be searched or deleted in one go; the found list
    // keeps single selection.
    lstIP1_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    leftLayout->addWidget(lstIP1_);
    auto* entry = new QGridLayout;
    entry->addWidget(new QLabel(QStringLiteral("名前"), left), 0, 0);
    txtName_ = new QLineEdit(left);
    txtName_->setObjectName("txtName");
    txtName_->setMaxLength(10);
    entry->addWidget(txtName_, 0, 1);
    entry->addWidget(new QLabel(QStringLiteral("10ﾊﾞｲﾄまで"), left), 0, 2);
    entry->addWidget(new QLabel(QStringLiteral("IPアドレス"), left), 1, 0);
    auto* address = new QHBoxLayout;
    // Four address boxes separated by dot labels; box i is named txtIP_i and takes at most three
    // characters.
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            address->addWidget(new QLabel(QStringLiteral("."), left));
        txtIP_[i] = new QLineEdit(left);
        txtIP_[i]->setObjectName(QStringLiteral("txtIP_%1").arg(i));
        txtIP_[i]->setMaxLength(3);
        txtIP_[i]->setMaximumWidth(48);
        address->addWidget(txtIP_[i]);
    }
    entry->addLayout(address, 1, 1, 1, 2);
    leftLayout->addLayout(entry);
    auto* edit = new QHBoxLayout;
    auto* cmdAdd = new QPushButton(QStringLiteral("追加"), left);
    cmdAdd->setObjectName("cmdAdd");
    auto* cmdDel = new QPushButton(QStringLiteral("削除"), left);
    cmdDel->setObjectName("cmdDel");
    edit->addWidget(cmdAdd);
    edit->addWidget(cmdDel);
    leftLayout->addLayout(edit);
    layout->addWidget(left);

    auto* right = new QGroupBox(this);
    auto* rightLayout = new QVBoxLayout(right);
    auto* cmdSeach = new QPushButton(QStringLiteral("対戦相手を探す →"), right);
    cmdSeach->setObjectName("cmdSeach");
    rightLayout->addWidget(new QLabel(QStringLiteral("左のリストで選択されたPCをチェックします"), right));
    rightLayout->addWidget(cmdSeach);
    lstIP2_ = rowList("lstIP2", right);
    rightLayout->addWidget(lstIP2_);
    rightLayout->addWidget(
        new QLabel(QStringLiteral("上のリストで選択された相手に対戦を申し込みます"), right));
    cmdReq_ = new QPushButton(QStringLiteral("対戦を申し込む →"), right);
    cmdReq_->setObjectName("cmdReq");
    rightLayout->addWidget(cmdReq_);
    layout->addWidget(right);

    connect(cmdAdd, &QPushButton::clicked, this, &OpponentWindow::add);
    connect(cmdDel, &QPushButton::clicked, this, &OpponentWindow::remove);
    connect(cmdSeach, &QPushButton::clicked, this, &OpponentWindow::search);
    connect(cmdReq_, &QPushButton::clicked, this, &OpponentWindow::request);
    // The name and address boxes are filtered so that Return moves focus and focus-in selects the
    // text (see eventFilter).
    txtName_->installEventFilter(this);
    for (QLineEdit* box : txtIP_)
        box->installEventFilter(this);
    // With autoDefault off, Return never clicks one of these buttons; in the text boxes it moves
    // focus instead.
    for (QPushButton* b : {cmdAdd, cmdDel, cmdSeach, cmdReq_})
        b->setAutoDefault(false);

    // The first load selects every row, so a search right after opening checks all known
    // opponents.
    readFile();
    kit::CentreOnScreen(this);
}

void OpponentWindow::readFile() {
    reload(true);
}

// Rebuilds the left list from the file, not from its own items; only the first load selects all,
// while after add or remove nothing is selected.
void OpponentWindow::reload(bool selectAll) {
    lstIP1_->clear();
    for (const std::string& row : file_.rows())
        lstIP1_->addItem(QString::fromStdString(row));
    if (selectAll)
        lstIP1_->selectAll();
}

// Every listed row, not only the selected ones, goes to CheckNewOpponent together with the typed
// name, the four boxes and the local addresses.
void OpponentWindow::add() {
    std::vector<std::string> rows;
    for (int i = 0; i < lstIP1_->count(); ++i)
        rows.push_back(lstIP1_->item(i)->text().toStdString());
    std::array<std::string, 4> boxes;
    for (int i = 0; i < 4; ++i)
        boxes[i] = txtIP_[i]->text().toStdString();
    const NewOpponentCheck check =
        CheckNewOpponent(txtName_->text().toStdString(), boxes, localAddresses_, rows);
    if (check.error) {
        prompter_.ask(*check.error);
        const bool nameAtFault = check.error->title == NameErrorBox().title;
        // Focus returns to the address box the check names; without one it goes to the name box
        // when the error box has the name error's title, and otherwise to the first address box.
        QLineEdit* back = check.badBox >= 0 ? txtIP_[check.badBox] : nameAtFault ? txtName_ : txtIP_[0];
        back->setFocus();
        back->selectAll();
        return;
    }
    // On success the boxes are rewritten with the checked, padded forms before the entry is stored
    // and the list reloaded.
    for (int i = 0; i < 4; ++i)
        txtIP_[i]->setText(QString::fromStdString(check.paddedBoxes[i]));
    file_.add(txtName_->text().toStdString(), *check.address);
    reload(false);
}

void OpponentWindow::remove() {
    const std::vector<std::string> rows = selectedRows(lstIP1_);
    if (rows.empty()) {
        prompter_.ask(NothingToDeleteBox());
        return;
    }
    // The confirmation carries the number of rows, and any answer other than Yes leaves the file
    // unchanged.
    if (prompter_.ask(ConfirmDeleteBox(static_cast<int>(rows.size()))) != core::MessageAnswer::Yes)
        return;
    for (const std::string& row : rows)
        file_.remove(row.substr(0, kAddressFieldLength));
    reload(false);
}

void OpponentWindow::search() {
    // The found list is cleared before the selection is checked, so old answers disappear even
    // when the search is refused.
    lstIP2_->clear();
    const std::vector<std::string> rows = selectedRows(lstIP1_);
    if (rows.empty()) {
        prompter_.ask(NoSearchTargetBox());
        return;
    }
    session_.search(rows);
}

void OpponentWindow::request() {
    const std::vector<std::string> rows = selectedRows(lstIP2_);
    if (rows.empty()) {
        prompter_.ask(NoOpponentChosenBox());
        return;
    }
    // Only the first selected row is requested.
    session_.request(rows.front());
}

void OpponentWindow::addFound(const QString& row) {
    lstIP2_->addItem(row);
}

bool OpponentWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    // Queued so that select-all runs after the focus or click handling that places the cursor,
    // which would otherwise drop the selection.
    if (box && event->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
    if (box && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The session hears of the close first, then listeners get closed(), and only then does the dialog
// finish.
void OpponentWindow::done(int result) {
    session_.opponentDialogClosed();
    emit closed();
    QDialog::done(result);
}

}  // namespace zephron::network
