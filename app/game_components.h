#pragma once
// Registers every component type the game's scenes use: the level's, each
// puzzle kind's and the engine demo scene's.
namespace er {

void register_game_components();

}  // namespace er
