// The "ヘルプ" button of a dialog: opens the dialog's page of the help, and is disabled when the
// help is not installed.
#pragma once

#include <QDesktopServices>
#include <QFileInfo>
#include <QPushButton>
#include <QUrl>

namespace zephron::kit {

inline QPushButton* NewHelpButton(QWidget* parent, const QString& helpPage) {
    auto* help = new QPushButton(QStringLiteral("ヘルプ"), parent);
    help->setObjectName(QStringLiteral("cmdHelp"));
    help->setAutoDefault(false);
    help->setEnabled(!helpPage.isEmpty() && QFileInfo::exists(helpPage));
    QObject::connect(help, &QPushButton::clicked, help,
                     [helpPage] { QDesktopServices::openUrl(QUrl::fromLocalFile(helpPage)); });
    return help;
}

}  // namespace zephron::kit
