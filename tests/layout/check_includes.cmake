# Fails when a file includes a header of a layer it may not use, or when a
# folder of puzzles/ or tests/puzzles/ is no kind (cmake/puzzle_kinds.cmake).
#   cmake -DROOT=<source dir> -P check_includes.cmake
# Each rule: a folder, then the folders its files may include from; each
# kind's rule follows from its kind.cmake.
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
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/puzzle_kinds.cmake)
er_puzzle_folders(${ROOT} kinds)
foreach(kind IN LISTS kinds)
  if(NOT EXISTS ${ROOT}/puzzles/${kind}/kind.cmake)
    list(APPEND bad "puzzles/${kind}/: no kind.cmake")
    continue()
  endif()
  er_read_puzzle_kind(${ROOT} ${kind})
  foreach(use IN LISTS kind_uses)
    if(NOT use MATCHES "^puzzles/[a-z_0-9]+$" OR NOT EXISTS ${ROOT}/${use}/kind.cmake)
      list(APPEND bad "puzzles/${kind}/kind.cmake: ${use} is no kind's folder")
    endif()
  endforeach()
  string(REPLACE ";" " " uses "${kind_uses}")
  list(APPEND rules "puzzles/${kind}|platform level puzzles/common puzzles/${kind} ${uses}")
endforeach()
# A test folder of no kind would build no program and fail nothing.
file(GLOB test_entries LIST_DIRECTORIES true RELATIVE ${ROOT}/tests/puzzles ${ROOT}/tests/puzzles/*)
foreach(t IN LISTS test_entries)
  if(IS_DIRECTORY ${ROOT}/tests/puzzles/${t} AND NOT t MATCHES "^(common|handover)$"
     AND NOT EXISTS ${ROOT}/puzzles/${t}/kind.cmake)
    list(APPEND bad "tests/puzzles/${t}/: puzzles/${t}/ is no kind")
  endif()
endforeach()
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
  message(FATAL_ERROR "includes that run against the layers, or folders of no kind:\n  ${text}")
endif()
