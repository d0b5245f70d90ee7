// The web server's address (a deployment setting), the addresses handed to the browser, and the
// user ID: what it may be and how it is stored.
#include <gtest/gtest.h>

#include <map>

#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "internet/model/browser_opener.h"
#include "internet/model/user_id.h"
#include "internet/model/web_settings.h"
#include "support/temp_folder.h"

using namespace zephron;
using namespace zephron::internet;

namespace {

// Wraps a map as the lookup function the settings parser takes: names found return their text,
// others return nullptr. The map sits behind a shared_ptr so every copy of the returned function
// keeps it alive after `values` is gone. A name mapped to an empty string still returns a pointer,
// not nullptr, so "set but empty" stays apart from "unset".
std::function<const char*(const char*)> environment(std::map<std::string, std::string> values) {
    auto kept = std::make_shared<std::map<std::string, std::string>>(std::move(values));
    return [kept](const char* name) -> const char* {
        const auto it = kept->find(name);
        return it == kept->end() ? nullptr : it->second.c_str();
    };
}

}  // namespace

TEST(WebSettings, TheBaseComesFromTheFileAndTheEnvironmentWins) {
    // The web line is found among other keys although it has spaces around both the key and the
    // value, and the commented-out line is skipped.
    const std::string file = "host=ftp.example\n# web=http://commented/\n web = http://web.example:8080/ \n";
    EXPECT_EQ(ParseWebBase(file, environment({})), "http://web.example:8080/");
    EXPECT_EQ(ParseWebBase(file, environment({{"ZEPHRON_WEB_BASE", "http://127.0.0.1:9/"}})),
              "http://127.0.0.1:9/");
    // An empty variable is not the same as no variable: it still wins over the file and leaves no
    // web base.
    EXPECT_EQ(ParseWebBase(file, environment({{"ZEPHRON_WEB_BASE", ""}})), "") << "set empty: switched off";
    EXPECT_EQ(ParseWebBase("host=x\n", environment({})), "") << "not configured";
}

// Each case joins one base and one path. Extra slashes on either side collapse to one, a base that
// has its own folder keeps it, and an empty base gives an empty address rather than a bare path.
TEST(WebSettings, AddressesJoinTheBaseAndThePathWithOneSlash) {
    const struct {
        const char* base;
        const char* path;
        const char* address;
    } cases[] = {
        {"http://h:8/", "zephron/zprlev1.html", "http://h:8/zephron/zprlev1.html"},
        {"http://h:8", "zephron/zprlev1.html", "http://h:8/zephron/zprlev1.html"},
        {"http://h:8//", "/zephron/koukoku.html", "http://h:8/zephron/koukoku.html"},
        {"http://h/game/", "zephron/zprlevx.html", "http://h/game/zephron/zprlevx.html"},
        {"", "zephron/zprlev1.html", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebAddress(c.base, c.path), c.address) << c.base << " + " << c.path;
}

TEST(WebSettings, OnlyHttpAndHttpsAddressesReachTheBrowser) {
    const struct {
        const char* address;
        bool opened;
    } cases[] = {
        {"http://example.com/a", true},
        {"HTTPS://example.com/", true},
        {"https://h:81/x?y=1", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://h/x", false},
        {"mailto:a@b", false},
        {"", false},
        {"http://", false},
        {"http:///etc/passwd", false},
        {"http://h/a b", false},
        {"http://h/\n", false},
        {"/usr/bin/xterm", false},
        {"www.example.com", false},
    };
    for (const auto& c : cases) {
        // A new browser for each case, so the count below sees only the page this one address
        // opened.
        RecordingBrowser browser;
        EXPECT_EQ(OpenWebPage(browser, c.address), c.opened) << c.address;
        EXPECT_EQ(browser.opened.size(), c.opened ? 1u : 0u) << c.address;
    }
}

// Exactly six ASCII letters or digits. Five or seven characters, full-width letters, path
// characters, spaces and field separators are all refused.
TEST(UserId, IsSixAsciiLettersOrDigits) {
    for (const char* ok : {"VIS000", "abcDEF", "123456"})
        EXPECT_TRUE(IsValidUserId(ok)) << ok;
    for (const char* bad :
         {"", "ABC12", "ABC1234", "AB/123", "AB 123", "../a/b", "ＡＢＣ", "AB_123", "AB,123"})
        EXPECT_FALSE(IsValidUserId(bad)) << bad;
    // A sendable ID may also be empty, but any characters it has must still pass the same rule.
    EXPECT_TRUE(IsSendableUserId("")) << "the empty ID of a replay without author";
    EXPECT_FALSE(IsSendableUserId("AB/123"));
}

// Fresh settings in an empty folder start with VIS000 as the user ID, which gives a known value to
// compare against after a refusal.
TEST(UserId, OkStoresAValidIdInRecord23AtOnceAndRefusesAnyOther) {
    zephron::testing::TempFolder folder;
    core::Settings settings(folder.path(), "1.0");
    settings.read();
    ASSERT_EQ(settings.userId(), "VIS000");
    core::RecordingPrompter prompter;

    // Four characters: an error message is shown and the stored ID stays as it was.
    EXPECT_FALSE(StoreUserId(settings, prompter, "AB12"));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, "正しいユーザＩＤを入力してください");
    EXPECT_EQ(prompter.shown[0].icon, core::MessageIcon::Error);
    EXPECT_EQ(settings.userId(), "VIS000");

    // A valid ID gets an information message and is stored. The second Settings reads it back from
    // the same folder under the UserId key, which shows it was written to disk and not only kept
    // in memory.
    EXPECT_TRUE(StoreUserId(settings, prompter, "Zeph01"));
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[1].icon, core::MessageIcon::Information);
    EXPECT_EQ(settings.userId(), "Zeph01");
    core::Settings reread(folder.path(), "1.0");
    reread.read();
    EXPECT_EQ(reread.userId(), "Zeph01");
    EXPECT_EQ(reread.text(core::setting::UserId), "Zeph01");
}
