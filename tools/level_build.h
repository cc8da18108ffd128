#pragma once
// The level builder's work, shared by its command-line tool, the scene
// checker and the tests.
//
// View scenes: a copy's board file (content/views/<copy>.board.json: the
// board and the few texts and fields its view differs in) and the one room
// (content/views/view_room.json) make the copy's view scene
// (content/scenes/views/<copy>.json); the room marks where each key of a
// board file lands (its "board_keys"), and a board file's "room_changes" say
// where its view differs from the room beyond them (objects removed, added or
// replaced by path). The sources' file names differ from every scene's, as
// content files are found by file name. split() goes the other way, from a
// hand-made view scene to its board file, and refuses a scene that differs
// from the room outside its objects.
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace er::level_build {

using OJson = nlohmann::ordered_json;
namespace fs = std::filesystem;

// Where a content folder keeps the view sources and the built views.
fs::path room_file(const fs::path& content);
fs::path board_file(const fs::path& content, const std::string& copy);
fs::path view_file(const fs::path& content, const std::string& copy);
fs::path views_dir(const fs::path& content);
// The copies that have a board file, by name.
std::vector<std::string> board_names(const fs::path& content);

// Reads a whole regular file as bytes, at most a scene file's size (a FIFO or
// a device is refused without waiting); false with `error` set when it cannot
// be read.
bool read_text(const fs::path& path, std::string& out, std::string& error);
bool read_text(const fs::path& path, std::string& out);
// Reads a JSON file (nesting bounded); false with `error` set when it cannot
// be read or is not a JSON object; `text` (when given) keeps the bytes read.
bool read_json(const fs::path& path, OJson& out, std::string& error, std::string* text = nullptr);
// The text of `doc` as the builder writes it (two-space indent, a final newline).
std::string written_form(const OJson& doc);
// Writes `doc` in that form, atomically.
bool write_json(const fs::path& path, const OJson& doc, std::string& error);

// The view scene of copy `name` from its board file and the room.
bool build_view(const OJson& room, const OJson& board, const std::string& name, OJson& view, std::string& error);

// The board file of a full view scene; fails, naming the first place, when
// building that board file would not give the scene back.
bool split_view(const OJson& room, const OJson& view, OJson& board, std::string& error);

// Level scenes: a level description (content/levels/<level>.level.json:
// the rooms, items, views, hints, story and level end a level author writes)
// and the frame every level shares (content/levels/level_frame.json: the
// hub and its references, the title page, the menu with its skip button and
// timer, the inventory strip, the view container and its close button, the
// completion page) make the level scene content/scenes/<name>.json. A view
// that names a "copy" gets that copy's board from its board file.
fs::path frame_file(const fs::path& content);
fs::path level_file(const fs::path& content, const std::string& name);
// The content folder of a level description, or empty when the path is not one.
fs::path content_of_description(const fs::path& path);

bool build_level(const OJson& frame, const OJson& description, const fs::path& content, OJson& level,
                 std::string& error);

// Empty when the level scene file of a description is what it builds, in the
// builder's written form; else what differs or fails.
std::string built_level_problem(const fs::path& description);

// Empty when the copy's view scene file is what its board file builds with
// the room of their content folder, in the builder's written form; else what
// differs.
std::string built_view_problem(const fs::path& content, const std::string& copy);

// The names built scenes may take in a content folder. The game finds a scene
// by its file name anywhere below the content folder, so a built scene's file
// is the only one of its name there, and its name is one source's only (one
// level description's, or one copy's). A level scene is written over only
// when the file there is a level scene of that name built from the frame, so
// that a hand-made scene ("main_scene", "boot") is never lost.
class SceneNames {
 public:
  // Reads the names of the content folder's level descriptions and copies,
  // and every file below it.
  explicit SceneNames(const fs::path& content);
  // The level name a description gives, or empty.
  std::string level_name(const fs::path& description) const;
  // Why the level scene of `description` may not be written, or empty.
  std::string level_problem(const fs::path& description) const;
  // Why the view scene of the copy may not be written, or empty.
  std::string view_problem(const std::string& copy) const;

 private:
  std::string taken(const std::string& name, const fs::path& own) const;
  fs::path content_;
  std::map<std::string, std::vector<fs::path>> files_;   // file name -> its files below the content folder
  std::map<fs::path, std::string> level_names_;           // description -> the level name it gives
  std::map<std::string, std::vector<fs::path>> levels_;  // level name -> the descriptions giving it
  std::set<std::string> copies_;
};

// The copy a board file is of, and its content folder; empty when the path
// is not a board file.
std::string copy_of_board(const fs::path& path);
fs::path content_of_board(const fs::path& path);
// Whether the path is a content folder's room file.
// Whether the path is a content folder's room or level frame (a template, no scene).
bool is_room_file(const fs::path& path);

// The first place where two JSON values differ ("Canvas/Bg1/caption: Text.text"),
// or empty when they are equal (objects compare without their keys' order).
std::string first_difference(const OJson& want, const OJson& got);

}  // namespace er::level_build
