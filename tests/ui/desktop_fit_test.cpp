// What a player of today expects of the desktop: Qt's own dialogs in Japanese, and a zoom
// choice kept outside the game's settings file that scales the next start.
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "kit/display_zoom.h"
#include "kit/japanese_qt.h"
#include "kit/window_placement.h"
#include "window_fixture.h"

namespace zephron::ui {
namespace {

TEST(JapaneseQtTexts, MessageBoxAndFileDialogSpeakJapanese) {
    ASSERT_TRUE(kit::InstallJapaneseQtTexts(*qApp))
        << "scripts/install-deps.sh installs qt6-translations-l10n";
    QMessageBox box(QMessageBox::Question, QStringLiteral("確認"), QStringLiteral("よろしいですか？"),
                    QMessageBox::Yes | QMessageBox::No);
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().contains(QStringLiteral("はい")))
        << box.button(QMessageBox::Yes)->text().toStdString();
    EXPECT_TRUE(box.button(QMessageBox::No)->text().contains(QStringLiteral("いいえ")))
        << box.button(QMessageBox::No)->text().toStdString();

    QFileDialog dialog(nullptr, QStringLiteral("リプレイデータの読み込み"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QStringList texts;
    for (const QPushButton* b : dialog.findChildren<QPushButton*>())
        texts << b->text();
    EXPECT_TRUE(texts.join(' ').contains(QStringLiteral("キャンセル"))) << texts.join(' ').toStdString();
    // The type column of the file list names a folder in Japanese too.
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(QDir::tempPath())), QStringLiteral("フォルダー"));
}

// The time and message locale becomes Japanese only where the C library has it: naming a
// missing one would put every category back to "C". The machine's locales stay as they are: the
// Japanese one is made in a folder of the test's own (LOCPATH), where localedef is at hand.
TEST(JapaneseLocale, ChosenOnlyWhereTheCLibraryHasIt) {
    const char* names[] = {"LOCPATH", "LC_ALL", "LC_CTYPE", "LC_TIME", "LC_MESSAGES"};
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> saved;
    for (const char* name : names) {
        saved.emplace_back(name,
                           qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        qunsetenv(name);
    }
    QTemporaryDir locales;
    qputenv("LOCPATH", locales.path().toUtf8());
    qputenv("LC_ALL", "C.UTF-8");
    kit::UseJapaneseSystemLocale();
    EXPECT_EQ(qgetenv("LC_ALL"), "C.UTF-8") << "not installed: nothing changes";
    EXPECT_FALSE(qEnvironmentVariableIsSet("LC_TIME"));

    // Another folder: the C library remembers the folders where it did not find a locale.
    QTemporaryDir withJapanese;
    qputenv("LOCPATH", withJapanese.path().toUtf8());
    const QString made = QDir(withJapanese.path()).filePath(QStringLiteral("ja_JP.UTF-8"));
    const std::string localedef = "localedef -i ja_JP -f UTF-8 '" + made.toStdString() + "' >/dev/null 2>&1";
    if (std::system(localedef.c_str()) == 0 || QFileInfo(made).isDir()) {
        kit::UseJapaneseSystemLocale();
        EXPECT_EQ(qgetenv("LC_TIME"), "ja_JP.UTF-8");
        EXPECT_EQ(qgetenv("LC_MESSAGES"), "ja_JP.UTF-8");
        EXPECT_FALSE(qEnvironmentVariableIsSet("LC_ALL")) << "it would override the two";
        EXPECT_EQ(qgetenv("LC_CTYPE"), "C.UTF-8") << "the other categories keep the desktop's choice";
    } else {
        ADD_FAILURE() << "localedef could not make ja_JP.UTF-8 (the locales package provides it)";
    }
    for (const auto& [name, value] : saved) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
}

// Side windows (the ranking with its panel, the per-ball list) open beside the main window
// within the screen's available area, so the play field and a replayed ball stay in sight.
TEST(SideWindows, OpenBesideTheMainWindowWithinTheScreen) {
    QWidget main;
    const QRect area = main.screen()->availableGeometry();
    struct Case {
        const char* what;
        QRect mainAt;
        QSize side;
        QPoint expected;
    };
    const Case cases[] = {
        {"room on the right", QRect(area.topLeft(), QSize(300, 200)), QSize(250, 150),
         area.topLeft() + QPoint(300, 0)},
        {"room on the left only", QRect(area.topRight() - QPoint(299, 0), QSize(300, 200)), QSize(250, 150),
         area.topRight() - QPoint(299 + 250, 0)},
        {"room below only", QRect(area.topLeft(), QSize(area.width(), 200)), QSize(250, 150),
         area.topLeft() + QPoint(0, 200)},
        {"no room anywhere: kept on the screen", QRect(area.topLeft(), area.size()), QSize(250, 150),
         QPoint(area.right() + 1 - 250, area.top())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        main.setGeometry(c.mainAt);
        QWidget side;
        side.resize(c.side);
        kit::PlaceBeside(&side, &main);
        EXPECT_EQ(side.pos(), c.expected);
        EXPECT_TRUE(area.contains(QRect(side.pos(), c.side)));
    }
}

TEST_F(WindowTest, ZoomChoiceIsKeptOutsideTheSettingsFileForTheNextStart) {
    QAction* twoHundred = window().findChild<QAction*>(QStringLiteral("mnuZoom_3"));
    ASSERT_NE(twoHundred, nullptr);
    EXPECT_EQ(twoHundred->text(), QStringLiteral("200%"));
    EXPECT_TRUE(window().findChild<QAction*>(QStringLiteral("mnuZoom_0"))->isChecked()) << "100% at first";

    twoHundred->trigger();
    EXPECT_EQ(kit::StoredZoomPercent(), 200);
    EXPECT_TRUE(QFileInfo::exists(kit::ZoomSettingsFile()));
    EXPECT_TRUE(twoHundred->isChecked());
    EXPECT_TRUE(stored_.empty()) << "ZEPHRON.INI keeps only its own records";
    auto* note = window().findChild<QMessageBox*>(QStringLiteral("zoomNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->text().contains(QStringLiteral("200%")));
    note->close();

    // The next start: the window shows the choice and Qt is told to scale by it.
    MainWindow again(engine(), pictures_, WindowEnvironment{});
    again.load(DisplayChoices{});
    EXPECT_TRUE(again.findChild<QAction*>(QStringLiteral("mnuZoom_3"))->isChecked());
    const QByteArray before = qgetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCALE_FACTOR");
    EXPECT_DOUBLE_EQ(kit::ApplyStoredZoom(), 2.0);
    EXPECT_EQ(qgetenv("QT_SCALE_FACTOR"), QByteArray("2"));
    qputenv("QT_SCALE_FACTOR", "1.5");  // the user's own setting wins
    EXPECT_DOUBLE_EQ(kit::ApplyStoredZoom(), 1.0);
    EXPECT_EQ(qgetenv("QT_SCALE_FACTOR"), QByteArray("1.5"));
    if (before.isEmpty())
        qunsetenv("QT_SCALE_FACTOR");
    else
        qputenv("QT_SCALE_FACTOR", before);

    EXPECT_FALSE(kit::StoreZoomPercent(175)) << "only the offered choices";
    EXPECT_TRUE(kit::StoreZoomPercent(100));
}

}  // namespace
}  // namespace zephron::ui
