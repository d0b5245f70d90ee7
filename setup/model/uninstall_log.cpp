#include "setup/model/uninstall_log.h"

#include "setup/model/text_util.h"

namespace zephron::setup {

void RestoreTable::Seed(const std::string& value) {
    for (const std::string& slot : values) {
        if (slot == value) {
            return;
        }
    }
    for (std::string& slot : values) {
        if (slot.empty()) {
            slot = value;
            return;
        }
    }
}

PendingLists ReadPendingLists(const ProfileFile& previousLog) {
    PendingLists lists;
    lists.folders = previousLog.NumberedList("DeleteFolder", "Folder");
    lists.files = previousLog.NumberedList("DeleteFile", "File");
    lists.shortcuts = previousLog.NumberedList("DeleteShortCut", "File");
    lists.registryKeys = previousLog.NumberedList("DeleteRegistry", "Key");
    lists.extraFiles = previousLog.NumberedList("AddDeleteFile", "File");
    return lists;
}

RestoreTable ReadRestoreTable(const ProfileFile& previousLog) {
    RestoreTable table;
    for (int n = 1; n <= 20; ++n) {
        const std::string value = previousLog.Get("RestoreRelate", "Key" + std::to_string(n));
        if (!value.empty()) {
            table.Seed(value);
        }
    }
    return table;
}

void WriteLogList(ProfileFile& log, const std::string& section, const std::string& keyStem,
                  const std::vector<std::string>& entries, bool keepShared) {
    for (const std::string& entry : entries) {
        const std::string_view path = CutAt(entry, ',');
        for (int n = 1;; ++n) {
            const std::string key = keyStem + std::to_string(n);
            const std::string old = log.Get(section, key);
            if (!old.empty() && !EqualsNoCase(CutAt(old, ','), path)) {
                continue;
            }
            std::string value = entry;
            // Options follow the first comma; paths here may hold "/" themselves.
            const auto options = [](const std::string& text) {
                const std::size_t comma = text.find(',');
                return comma == std::string::npos ? std::string() : text.substr(comma);
            };
            if (keepShared && options(old).find("/S") != std::string::npos &&
                options(value).find("/S") == std::string::npos) {
                value += value.find(",/") == std::string::npos ? ",/S" : "/S";
            }
            log.Set(section, key, value);
            break;
        }
    }
}

void WriteLogHeader(ProfileFile& log, const LogHeader& header) {
    log.Set("Information", "Message1", "Ventrel UnSetup(UnInstall) Initialize File");
    log.Set("Information", "Message2", "！！！　警告　！！！");
    log.Set("Information", "Message3", "このファイルをエディタなどで書き換えたり，削除しないでください．");
    log.Set("Information", "Message4", "書き換えた場合，アンセットアップ動作の保証はできません．");
    log.Set("Title", "UnSetup", header.unsetupTitle);
    log.Set("SetupFolder", "Folder", header.setupFolder);
}

void WriteLogTrailer(ProfileFile& log, const LogTrailer& trailer) {
    for (std::size_t slot = 0; slot < trailer.restore.values.size(); ++slot) {
        if (!trailer.restore.values[slot].empty()) {
            log.Set("RestoreRelate", "Key" + std::to_string(slot + 1), trailer.restore.values[slot]);
        }
    }
    if (!trailer.unsetupOption.empty()) {
        log.Set("UnSetupOption", "CheckBox", trailer.unsetupOption);
    }
    log.Set("UnSetupRegistryKey", "Key", trailer.unsetupRegistryKey);
    log.Set("ProgramID", "ID", trailer.programId);
}

}  // namespace zephron::setup
