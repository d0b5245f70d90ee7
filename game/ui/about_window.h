// frmAbout: the program title and version, the maker's links, this machine's addresses and how
// the tick runs here.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QListWidget>
#include <QStringList>

namespace zephron::ui {

// Up to ten IPv4 addresses of this machine's running network interfaces, loopback left out.
QStringList LocalIpv4Addresses();

// The version text: major "." minor revision.
QString VersionText();

class AboutWindow final : public QDialog {
    Q_OBJECT
  public:
    // `tickLine` says how the tick is scheduled on this machine; empty leaves the line out.
    AboutWindow(const QIcon& icon, const QString& tickLine = {}, QWidget* parent = nullptr);
    QListWidget* addressList() const { return lstIpAddress_; }

  private:
    QListWidget* lstIpAddress_ = nullptr;
};

}  // namespace zephron::ui
