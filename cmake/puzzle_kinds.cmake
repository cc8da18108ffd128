# A puzzle kind is a folder puzzles/<folder>/ with a kind.cmake beside its
# CMakeLists.txt. The build, the game's registration, the layout check and
# the test programs all read the kinds from here, in configure or script
# mode alike. A kind.cmake sets:
#   kind_register   its register function (none for a folder of shared code)
#   kind_uses       the other kinds' folders its files include (puzzles/...)
#   kind_test_uses  more libraries its test program links than puzzle_<folder>

# The folders of puzzles/ (other than the contract's own, common) into `out`.
function(er_puzzle_folders root out)
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${root}/puzzles ${root}/puzzles/*)
  set(folders "")
  foreach(e IN LISTS entries)
    if(IS_DIRECTORY ${root}/puzzles/${e} AND NOT e STREQUAL "common")
      list(APPEND folders ${e})
    endif()
  endforeach()
  list(SORT folders)
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# Reads puzzles/<folder>/kind.cmake into kind_register, kind_uses and
# kind_test_uses of the caller; none of them is left from another kind.
function(er_read_puzzle_kind root folder)
  set(kind_register "")
  set(kind_uses "")
  set(kind_test_uses "")
  include(${root}/puzzles/${folder}/kind.cmake)
  set(kind_register "${kind_register}" PARENT_SCOPE)
  set(kind_uses "${kind_uses}" PARENT_SCOPE)
  set(kind_test_uses "${kind_test_uses}" PARENT_SCOPE)
endfunction()
