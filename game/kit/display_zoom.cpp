/*
 * Keeps the player's zoom choice in its own INI file and, before the application starts, turns it
 * into Qt's scale factor through the environment. Each read and write opens a fresh QSettings on
 * that file. Values outside kZoomChoices are refused on writing and read back as 100.
 */
#include "kit/display_zoom.h"

#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

namespace zephron::kit {
namespace {

constexpr const char* kZoomKey = "display/zoomPercent";

QSettings zoomSettings() {
    return QSettings(ZoomSettingsFile(), QSettings::IniFormat);
}

}  // namespace

QString ZoomSettingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/zephron/display.conf");
}

int StoredZoomPercent() {
    const int percent = zoomSettings().value(QString::fromLatin1(kZoomKey), 100).toInt();
    const bool known = std::find(kZoomChoices.begin(), kZoomChoices.end(), percent) != kZoomChoices.end();
    return known ? percent : 100;
}

bool StoreZoomPercent(int percent) {
    if (std::find(kZoomChoices.begin(), kZoomChoices.end(), percent) == kZoomChoices.end())
        return false;
    QSettings settings = zoomSettings();
    settings.setValue(QString::fromLatin1(kZoomKey), percent);
    // Writing now, rather than when the object is destroyed, lets status() report a failed write.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

double ApplyStoredZoom() {
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        return 1.0;
    const int percent = StoredZoomPercent();
    // At 100 the variable stays unset; 150 sets it to 1.5.
    if (percent != 100)
        qputenv("QT_SCALE_FACTOR", QByteArray::number(percent / 100.0));
    return percent / 100.0;
}

}  // namespace zephron::kit
