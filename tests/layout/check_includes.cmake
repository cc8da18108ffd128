# Fails when a file includes a header of a layer it may not use.
#   cmake -DROOT=<source dir> -P check_includes.cmake
# Each rule: a folder, then the folders its files may include from.
set(rules
  "platform/core|platform/core"
  "platform/files|platform/core platform/files"
  "platform/motion|platform/core platform/motion"
  "platform/draw|platform/core platform/files platform/motion platform/draw"
  "platform/audio|platform/core platform/files platform/audio"
  "platform/services|platform/core platform/files platform/services"
  "platform/backends/web|platform/core platform/files platform/motion platform/draw platform/audio platform/services platform/backends/web"
  "level/hub|platform level/hub"
  "level/rooms|platform level/hub level/rooms"
  "level/effects|platform level/hub level/rooms level/effects"
  "level/items|platform level/hub level/rooms level/items"
  "level/story|platform level/hub level/rooms level/story"
  "level/hints|platform level/hub level/rooms level/hints"
  "level/locks|platform level/hub level/rooms level/locks"
  "puzzles/common|platform level puzzles/common"
  "puzzles/edge_launcher|platform level puzzles/common puzzles/edge_launcher"
  "puzzles/dice_board|platform level puzzles/common puzzles/dice_board"
  "puzzles/peg_jump|platform level puzzles/common puzzles/peg_jump"
  "puzzles/slot_cycle|platform level puzzles/common puzzles/slot_cycle"
  "puzzles/slider_arrow_lock|platform level puzzles/common puzzles/slider_arrow_lock"
  "puzzles/arrow_graph_tour|platform level puzzles/common puzzles/arrow_graph_tour"
  "puzzles/colour_wheel|platform level puzzles/common puzzles/colour_wheel"
  "puzzles/button_move|platform level puzzles/common puzzles/button_move"
  "puzzles/gated_path|platform level puzzles/common puzzles/button_move puzzles/gated_path"
  "puzzles/token_walk|platform level puzzles/common puzzles/path_walk puzzles/token_walk"
  "puzzles/grid_rotator|platform level puzzles/common puzzles/grid_rotator"
  "puzzles/box_lifter|platform level puzzles/common puzzles/box_lifter"
  "puzzles/ray_step|platform level puzzles/common puzzles/ray_step"
  "puzzles/twin_walk|platform level puzzles/common puzzles/twin_walk"
  "puzzles/drag_light|platform level puzzles/common puzzles/drag_light"
  "puzzles/colour_walk|platform level puzzles/common puzzles/colour_walk"
  "puzzles/grid_slide|platform level puzzles/common puzzles/grid_slide"
  "puzzles/slide_light|platform level puzzles/common puzzles/slide_light"
  "puzzles/conveyor|platform level puzzles/common puzzles/conveyor"
  "puzzles/crate_push|platform level puzzles/common puzzles/crate_push"
  "puzzles/photo_swap|platform level puzzles/common puzzles/photo_swap"
  "puzzles/light_locks|platform level puzzles/common puzzles/light_locks"
  "puzzles/pattern_lock|platform level puzzles/common puzzles/pattern_lock"
  "puzzles/clock_colour_wheels|platform level puzzles/common puzzles/clock_colour_wheels"
  "puzzles/dial_locks|platform level puzzles/common puzzles/dial_locks"
  "puzzles/spot_difference|platform level puzzles/common puzzles/spot_difference"
  "puzzles/memory_pairs|platform level puzzles/common puzzles/memory_pairs"
  "puzzles/tv_clue|platform level puzzles/common puzzles/tv_clue"
  "puzzles/beam_board|platform level puzzles/common puzzles/beam_board"
  "puzzles/line_draw|platform level puzzles/common puzzles/line_draw"
  "puzzles/letter_ring|platform level puzzles/common puzzles/letter_ring"
  "puzzles/symbol_stages|platform level puzzles/common puzzles/symbol_stages"
  "puzzles/frog_jump|platform level puzzles/common puzzles/frog_jump"
  "puzzles/piece_fit|platform level puzzles/common puzzles/piece_fit"
  "puzzles/stick_tiles|platform level puzzles/common puzzles/stick_tiles"
  "puzzles/handle_wheel|platform level puzzles/common puzzles/handle_wheel"
  "puzzles/cupboard_lock|platform level puzzles/common puzzles/cupboard_lock"
  "puzzles/align_fragments|platform level puzzles/common puzzles/align_fragments"
  "puzzles/lamp_drum|platform level puzzles/common puzzles/lamp_drum"
  "puzzles/wave_match|platform level puzzles/common puzzles/wave_match"
  "puzzles/flyer|platform level puzzles/common puzzles/flyer"
  "puzzles|platform level puzzles"
  "shell|platform level shell"
  "shell/manager|platform level shell/manager"
  "shell/menus|platform level shell/manager shell/menus"
  "shell/services|platform level shell/manager shell/pages shell/services"
  "shell/language|platform level shell/manager shell/language"
  "shell/pages|platform level shell/manager shell/pages"
  "shell/ads|platform level shell/manager shell/ads"
  "shell/share|platform level shell/manager shell/share"
  "shell/levels|platform level shell/manager shell/menus shell/services shell/levels"
  "shell/boot|platform level shell/manager shell/boot"
  "tools|platform level puzzles shell tools")
set(bad "")
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 dir)
  list(GET parts 1 allowed)
  string(REPLACE " " ";" allowed "${allowed}")
  file(GLOB_RECURSE files "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.cpp")
  foreach(f IN LISTS files)
    file(STRINGS "${f}" lines REGEX "^#include \"[a-z_]+/")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" inc "${line}")
      set(ok FALSE)
      foreach(a IN LISTS allowed)
        string(FIND "${inc}" "${a}/" at)
        if(at EQUAL 0)
          set(ok TRUE)
        endif()
      endforeach()
      if(NOT ok)
        file(RELATIVE_PATH rel "${ROOT}" "${f}")
        list(APPEND bad "${rel}: ${inc}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n  " text)
  message(FATAL_ERROR "includes that run against the layers:\n  ${text}")
endif()
