// The personal results window "個人成績" without its widgets: the player box filled from the
// ".rec" files of the program folder, the table of the chosen player, the comment shown for the
// chosen level option, the level keys, and clearing a player's records.
#pragma once

#include <string>
#include <vector>

#include "core/ports.h"
#include "records/model/grades_table.h"

namespace zephron::records {

constexpr const char* kGradesWindowTitle = "個人成績";
// The explanation beside the comments (lblSetsumei).
extern const char* const kGradesExplanation;

// One entry of the player box: the name shown and the file it was listed from.
struct RecordFileEntry {
    std::string name;  // the player name the file stands for (UTF-8)
    std::string path;
};

// Every "*.rec" file of `folder` (the extension in any letter case), sorted by file name.
std::vector<RecordFileEntry> ListRecordFiles(const std::string& folder);
// The main menu opens the window only when this holds; otherwise it shows the message below.
bool PersonalRecordsExist(const std::string& folder);
core::Message NoPersonalRecordsMessage();

// The question before clearing `name`'s records (system-modal, Yes/No).
core::Message ClearRecordsQuestion(const std::string& name);

class GradesDialogModel {
  public:
    explicit GradesDialogModel(std::string programFolder);

    // Fills the player box and loads the first player.
    void open();

    const std::vector<RecordFileEntry>& players() const { return players_; }
    int selectedPlayer() const { return selected_; }  // -1 with an empty box
    // Loads the player at `index` of the box and shows the comment of level 1.
    void selectPlayer(int index);

    const GradeTable& table() const { return table_; }

    // The level option chosen: 0 総, 1-10 the levels; the comment box shows its comment.
    int commentIndex() const { return commentIndex_; }
    void showComment(int index);
    const std::string& comment() const { return table_.comments[static_cast<std::size_t>(commentIndex_)]; }

    // "*" chooses 総, "1"-"9" levels 1-9, "0" level 10. False for any other key.
    bool levelKey(char key);

    // 成績をクリア: asks, and on Yes writes the initial slots and loads the player again.
    // True when the records were cleared.
    bool clearSelected(core::Prompter& prompter);

  private:
    void load();

    std::string folder_;
    std::vector<RecordFileEntry> players_;
    int selected_ = -1;
    GradeTable table_;
    int commentIndex_ = 1;
};

}  // namespace zephron::records
