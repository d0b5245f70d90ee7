/*
 * Checks user IDs and stores one: StoreUserId validates with IsValidUserId before writing the
 * setting, and reports each outcome through the prompter.
 */
#include "internet/model/user_id.h"

#include <algorithm>

#include "core/settings_keys.h"

namespace zephron::internet {

bool IsValidUserId(const std::string& text) {
    return text.size() == kUserIdLength && std::all_of(text.begin(), text.end(), [](char c) {
               // Explicit ASCII ranges, so no locale or non-ASCII byte lets a character through.
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
           });
}

bool IsSendableUserId(const std::string& text) {
    // The empty ID passes here but not IsValidUserId, so StoreUserId still refuses it.
    return text.empty() || IsValidUserId(text);
}

core::Message WrongUserIdMessage() {
    return {"ユーザＩＤ", "正しいユーザＩＤを入力してください", core::MessageIcon::Error,
            core::MessageButtons::Ok};
}

bool StoreUserId(core::Settings& settings, core::Prompter& prompter, const std::string& text) {
    if (!IsValidUserId(text)) {
        prompter.ask(WrongUserIdMessage());
        return false;
    }
    if (!settings.write(core::setting::UserId, text)) {
        prompter.ask({"ユーザＩＤ", "ユーザＩＤを保存できませんでした", core::MessageIcon::Error,
                      core::MessageButtons::Ok});
        return false;
    }
    prompter.ask({"ユーザＩＤ", "ユーザＩＤを「" + text + "」に設定しました", core::MessageIcon::Information,
                  core::MessageButtons::Ok});
    return true;
}

}  // namespace zephron::internet
