#pragma once
// Registration of every puzzle kind's component types, for the programs that
// load level scenes (the game, the scene checker).
namespace er {

void register_puzzle_components();

}  // namespace er
