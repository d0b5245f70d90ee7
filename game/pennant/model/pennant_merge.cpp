/*
 * Merges finished pennant files into one merged statistics file under a lock on the base path. The
 * base, if it exists, and each source go through ReadPennantFile and IsFinishedPennant. The base
 * header is rewritten with the merged markers, and each source's entries, its roster included, are
 * appended after the base's last whole slot while match counts are summed. The slot and
 * match-count limits are checked before the single write.
 */
#include "pennant/model/pennant_merge.h"

#include "core/file_lock.h"

#include <optional>

namespace zephron::pennant {

namespace {

constexpr char kErrorTitle[] = "ペナントデータファイルエラー";

void report(core::Prompter& prompter, const std::string& title, const std::string& text) {
    // An error box with one Ok button; the answer is ignored.
    prompter.ask(core::Message{title, text, core::MessageIcon::Error, core::MessageButtons::Ok, false});
}

// The file read, checked and finished; a message and nothing otherwise.
std::optional<PennantImage> finishedFile(const std::string& path, core::Prompter& prompter) {
    PennantLoad load = ReadPennantFile(path);
    if (load.error) {
        report(prompter, load.error->title, load.error->text);
        return std::nullopt;
    }
    if (!IsFinishedPennant(load.pennant->image)) {
        report(prompter, kErrorTitle, path + "\nこのファイルはまだ全日程を終えていません");
        return std::nullopt;
    }
    return std::move(load.pennant->image);
}

void markMerged(PennantHeader& h) {
    // Participant count '0' makes DeriveState give 0 participants, so CheckPennantBytes skips the
    // slot checks and ReadPennantFile allows the merged size.
    h.participantCount = '0';
    h.orderMode = ' ';
    h.levelMode = ' ';
    h.levelSplit = '1';
    h.titlePointsOn = '1';
    h.levelHandicapOn = ' ';
    h.scoreHandicapOn = ' ';
}

PennantImage newBase() {
    // A header decoded from 40 zero bytes, so its counts are 0 and any field not set below holds
    // byte 0; the image is then just slot 1.
    core::Bytes bytes(kHeaderSize, 0);
    PennantHeader h = DecodeHeader(bytes.data(), bytes.size());
    markMerged(h);
    for (int level = 1; level <= 10; ++level)
        h.levelFlags[static_cast<std::size_t>(level)] = '1';
    PennantImage image;
    image.setHeader(h);
    return image;
}

}  // namespace

bool IsFinishedPennant(const PennantImage& image) {
    const PennantHeader h = image.header();
    if (h.matchCount != h.matchesStarted)
        return false;
    for (const PennantEntry& e : image.entries()) {
        // Roster entries have match number 0 and are never marked played, so they are skipped
        // here.
        if (e.matchNumber != 0 && !e.isPlayed())
            return false;
    }
    return true;
}

bool MergePennantFiles(const std::string& basePath, const std::vector<std::string>& files,
                       core::Prompter& prompter) {
    // Held from reading the base to writing it, so two merges into one file take turns.
    const core::DataFileLock lock(basePath);
    if (!lock.locked()) {
        report(prompter, kErrorTitle, basePath + "\nペナントデータファイルが他のプログラムに使われています");
        return false;
    }
    PennantImage base;
    if (core::fileExists(basePath)) {
        auto existing = finishedFile(basePath, prompter);
        if (!existing)
            return false;
        base = std::move(*existing);
        PennantHeader h = base.header();
        markMerged(h);
        // An existing base gets level flags ' ', while a new base gets '1' for all ten.
        for (int level = 1; level <= 10; ++level)
            h.levelFlags[static_cast<std::size_t>(level)] = ' ';
        base.setHeader(h);
    } else {
        base = newBase();
    }
    std::vector<PennantImage> sources;
    for (const std::string& path : files) {
        auto source = finishedFile(path, prompter);
        if (!source)
            return false;
        sources.push_back(std::move(*source));
    }
    // Checked before anything is written: the merged file must be one the game can open again.
    std::size_t slots = static_cast<std::size_t>(base.entrySlotCount()) + 1;
    for (const PennantImage& source : sources)
        slots += static_cast<std::size_t>(source.entrySlotCount());
    if (slots > kMergedPennantMaxSlots) {
        report(prompter, kErrorTitle,
               basePath + "\nマージ後のペナントデータファイルが大きすぎます（" +
                   std::to_string(kMergedPennantMaxSlots) + "レコードを超えます）");
        return false;
    }
    for (const PennantImage& source : sources) {
        PennantHeader h = base.header();
        const PennantHeader added = source.header();
        const int matchCount = h.matchCount + added.matchCount;
        const int started = h.matchesStarted + added.matchesStarted;
        // 32767 is the int16 limit of the header's counts; exceeding it stops the merge before the
        // write, with only the image in memory changed.
        if (matchCount > 32767 || started > 32767) {
            report(prompter, kErrorTitle, basePath + "\nマージ後の試合数が多すぎます");
            return false;
        }
        h.matchCount = static_cast<std::int16_t>(matchCount);
        h.matchesStarted = static_cast<std::int16_t>(started);
        base.setHeader(h);
        // Appended after the last whole slot, so each source's entries keep their file order,
        // roster first.
        int slot = base.entrySlotCount() + 2;
        for (const PennantEntry& e : source.entries())
            base.setEntry(slot++, e);
    }
    // The only write; every refusal above returns before it.
    if (!core::writeFileAtomically(basePath, base.bytes())) {
        report(prompter, kErrorTitle,
               basePath + "\nペナントデータファイルに書き込めません（元のファイルはそのままです）");
        return false;
    }
    return true;
}

}  // namespace zephron::pennant
