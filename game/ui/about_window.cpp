/*
 * Builds the modal about dialog as a grid: the program icon, the bold enlarged title, the version,
 * the maker's name with URL and mail links, a rights notice, a list of this machine's IPv4
 * addresses and, when given, a line on how the tick runs, closed by a default OK button.
 * VersionText cuts a fixed prefix off the program title, and LocalIpv4Addresses caps the kit's
 * address list for the list box. Each link is a label whose caption is also the target handed to
 * the desktop.
 */
#include "ui/about_window.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHostAddress>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include "core/game_engine.h"
#include "kit/local_addresses.h"
#include "kit/window_placement.h"

using namespace zephron::core;
using namespace zephron::kit;

namespace zephron::ui {
namespace {

// Cap on the addresses put in the list; any beyond it are left out.
constexpr int kMaxAddresses = 10;

// A label drawn as a link: clicking it hands its caption to the desktop.
QLabel* linkLabel(const QString& caption, const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // The caption is both the href and the visible text, HTML-escaped in both places so characters
    // such as & or < don't break the markup.
    label->setText(QStringLiteral("<a href=\"%1\" style=\"color:blue\">%2</a>")
                       .arg(caption.toHtmlEscaped(), caption.toHtmlEscaped()));
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    label->setCursor(Qt::PointingHandCursor);
    QObject::connect(label, &QLabel::linkActivated,
                     [](const QString& link) { QDesktopServices::openUrl(QUrl(link)); });
    return label;
}

}  // namespace

QStringList LocalIpv4Addresses() {
    QStringList out;
    for (const QHostAddress& address : kit::LocalIpv4Addresses()) {
        // Keeps the first ten in the kit's order; the loop still walks the rest without adding
        // them.
        if (out.size() < kMaxAddresses)
            out << address.toString();
    }
    return out;
}

QString VersionText() {
    static const QString kPrefix = QStringLiteral("ザルバト Ver");
    QString title = QString::fromStdString(ProgramTitle());
    // A title without the prefix is returned whole, so a title in another form still shows
    // something.
    return title.startsWith(kPrefix) ? title.mid(kPrefix.size()) : title;
}

AboutWindow::AboutWindow(const QIcon& icon, const QString& tickLine, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("frmAbout");
    const QString title = QString::fromStdString(ProgramTitle());
    setWindowTitle(title + QStringLiteral("のﾊﾞｰｼﾞｮﾝ情報"));

    auto* grid = new QGridLayout(this);
    auto* picIcon = new QLabel(this);
    picIcon->setObjectName("picIcon");
    picIcon->setPixmap(icon.pixmap(48, 48));
    // The icon spans rows 0 and 1 of column 0, so the title and the version sit beside it.
    grid->addWidget(picIcon, 0, 0, 2, 1, Qt::AlignTop);
    auto* lblTitle = new QLabel(title, this);
    lblTitle->setObjectName("lblTitle");
    QFont bold = lblTitle->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    lblTitle->setFont(bold);
    grid->addWidget(lblTitle, 0, 1, 1, 2);
    auto* lblVersion = new QLabel(QStringLiteral("ﾊﾞｰｼﾞｮﾝ ") + VersionText(), this);
    lblVersion->setObjectName("lblVersion");
    grid->addWidget(lblVersion, 1, 1, 1, 2);

    grid->addWidget(new QLabel(QStringLiteral("作者："), this), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral(ZEPHRON_MAKER_NAME), this), 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("URL："), this), 3, 1);
    grid->addWidget(linkLabel(QStringLiteral(ZEPHRON_MAKER_URL), "lblUrl", this), 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("Mail："), this), 4, 1);
    // The mailto: prefix makes the desktop hand this link to the mail program instead of a
    // browser.
    grid->addWidget(
        linkLabel(QStringLiteral("mailto:") + QStringLiteral(ZEPHRON_MAKER_MAIL), "lblMail", this), 4, 2);
    grid->addWidget(new QLabel(QStringLiteral(ZEPHRON_RIGHTS_NOTICE), this), 5, 1, 1, 2);

    grid->addWidget(new QLabel(QStringLiteral("IPｱﾄﾞﾚｽ："), this), 6, 1, Qt::AlignTop);
    lstIpAddress_ = new QListWidget(this);
    lstIpAddress_->setObjectName("lstIpAddress");
    lstIpAddress_->addItems(LocalIpv4Addresses());
    lstIpAddress_->setMaximumHeight(90);
    grid->addWidget(lstIpAddress_, 6, 2);

    // Tells a player (and a bug report) whether a stuttering ball may be the machine's load.
    if (!tickLine.isEmpty()) {
        auto* lblTick = new QLabel(tickLine, this);
        lblTick->setObjectName("lblTick");
        grid->addWidget(lblTick, 7, 1, 1, 2);
    }

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName("cmdOK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    grid->addWidget(ok, 8, 2, Qt::AlignRight);
    // Together with the fixed-size window hint, this keeps the dialog at exactly the size its
    // contents need, with no resizing.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Centred last, once every row is in the layout.
    CentreOnScreen(this);
}

}  // namespace zephron::ui
