/*
 * Turns a replay file path into a report and prints it. CheckReplayFile reads at most two records
 * and maps a read failure to a message through readFailure. Otherwise it decodes the bytes and
 * hands the record to the core's check. FormatText and FormatJson then render the same report as
 * one text line or one JSON object.
 */
#include "replay_report.h"
#include "tool_text.h"

#include <sstream>

#include "core/replay_file.h"
#include "core/sjis.h"

using namespace zephron::core;

namespace zephron::zpcheck {
namespace {

std::string readFailure(ReadStatus status) {
    switch (status) {
        case ReadStatus::Missing:
            return "cannot read the file: no such file";
        case ReadStatus::NotRegular:
            return "cannot read the file: not a regular file";
        case ReadStatus::TooLarge:
        case ReadStatus::WrongKind:
            return "cannot read the file: not a replay file";
        // Ok and Unreadable both fall through to the generic message after the switch.
        case ReadStatus::Ok:
        case ReadStatus::Unreadable:
            break;
    }
    return "cannot read the file: permission denied or I/O error";
}

}  // namespace

ReplayReport CheckReplayFile(const std::string& path) {
    // Nothing past the two records of a replay file is read, however long the file is.
    Bytes bytes;
    const ReadStatus status = readDataFilePrefix(path, bytes, 2 * kReplayRecordSize);
    if (status != ReadStatus::Ok) {
        ReplayReport report;
        report.file = path;
        report.readable = false;
        report.failure = readFailure(status);
        return report;
    }
    return CheckReplayRecord(path, DecodeReplayFile(bytes).record);
}

std::string FormatText(const ReplayReport& r) {
    std::ostringstream out;
    out << r.file << ": ";
    // An unreadable file's line is just its name and the reason. A readable file always prints the
    // player, level, score and balls, followed by OK or the check's failure.
    if (!r.readable) {
        out << r.failure;
        return out.str();
    }
    out << "player \"" << r.player << "\", level ";
    if (r.level) {
        out << *r.level;
    } else {
        out << "?";
    }
    out << ", final score " << r.finalScore << ", balls";
    if (r.balls) {
        for (int p : *r.balls)
            out << ' ' << p;
    } else {
        out << " -";
    }
    out << ": " << (r.valid ? "OK" : r.failure);
    return out.str();
}

std::string FormatJson(const ReplayReport& r) {
    std::ostringstream out;
    out << "{\"file\":" << tools::JsonString(r.file) << ",\"valid\":" << (r.valid ? "true" : "false")
        << ",\"level\":";
    if (r.level) {
        out << *r.level;
    } else {
        out << "null";
    }
    out << ",\"finalScore\":" << r.finalScore << ",\"balls\":";
    if (r.balls) {
        out << '[';
        for (std::size_t i = 0; i < r.balls->size(); ++i)
            out << (i ? "," : "") << (*r.balls)[i];
        out << ']';
    } else {
        out << "null";
    }
    out << ",\"total\":";
    if (r.total) {
        out << *r.total;
    } else {
        out << "null";
    }
    // The error key appears only for unreadable files; a readable file that fails the check has
    // valid false and no error key.
    if (!r.readable)
        out << ",\"error\":" << tools::JsonString(r.failure);
    out << '}';
    return out.str();
}

}  // namespace zephron::zpcheck
