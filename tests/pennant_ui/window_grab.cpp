// window_grab WINDOW-ID FILE: saves a picture of one X window (its id as xdotool prints it), for
// the scripted run of the program; the pictures stay small enough to keep for review.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3 || QGuiApplication::primaryScreen() == nullptr)
        return 2;
    bool ok = false;
    const WId window = QString::fromLocal8Bit(argv[1]).toULongLong(&ok);
    if (!ok)
        return 2;
    return QGuiApplication::primaryScreen()->grabWindow(window).save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
