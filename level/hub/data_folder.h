#pragma once
// The game's persistent data folder, where the save files live.
#include <string>

namespace er {

// Default: $ER_DATA_DIR, else $XDG_DATA_HOME/escape_rooms, else
// ~/.local/share/escape_rooms. Tests point it at a temporary folder.
std::string persistent_data_folder();
void set_persistent_data_folder(std::string folder);

}  // namespace er
