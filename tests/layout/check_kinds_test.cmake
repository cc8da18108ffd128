# The layout check on small trees: a kind's rule follows its kind.cmake, and a
# folder of no kind fails.
#   cmake -DWORK=<scratch folder> -P check_kinds_test.cmake
set(check ${CMAKE_CURRENT_LIST_DIR}/check_includes.cmake)
set(failures "")

# A tree: `files` is path=content pairs, written below a fresh WORK/tree.
function(run_check name expect_ok expect_text)
  set(root ${WORK}/${name})
  file(REMOVE_RECURSE ${root})
  foreach(pair IN LISTS ARGN)
    string(FIND "${pair}" "=" at)
    string(SUBSTRING "${pair}" 0 ${at} path)
    math(EXPR from "${at} + 1")
    string(SUBSTRING "${pair}" ${from} -1 text)
    file(WRITE ${root}/${path} "${text}\n")
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -P ${check} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(expect_ok AND NOT rc EQUAL 0)
    set(failures "${failures}\n${name}: failed: ${err}" PARENT_SCOPE)
  elseif(NOT expect_ok AND rc EQUAL 0)
    set(failures "${failures}\n${name}: passed, should fail" PARENT_SCOPE)
  elseif(NOT expect_ok AND NOT err MATCHES "${expect_text}")
    set(failures "${failures}\n${name}: no \"${expect_text}\" in: ${err}" PARENT_SCOPE)
  endif()
endfunction()

set(a_uses_b "puzzles/a/a.cpp=#include \"puzzles/b/b.h\"" "puzzles/b/b.h=#pragma once"
             "puzzles/b/kind.cmake=set(kind_register register_b_components)")
run_check(kinds_ok TRUE ""
  ${a_uses_b} "puzzles/a/kind.cmake=set(kind_uses puzzles/b)" "tests/puzzles/a/a_test.cpp=")
run_check(no_kind_file FALSE "puzzles/c/: no kind.cmake"
  ${a_uses_b} "puzzles/a/kind.cmake=set(kind_uses puzzles/b)" "puzzles/c/c.cpp=")
run_check(use_not_listed FALSE "puzzles/a/a.cpp: puzzles/b/b.h"
  ${a_uses_b} "puzzles/a/kind.cmake=set(kind_register register_a_components)")
run_check(use_of_no_kind FALSE "puzzles/a/kind.cmake: puzzles/d is no kind's folder"
  ${a_uses_b} "puzzles/a/kind.cmake=set(kind_uses puzzles/b puzzles/d)")
run_check(tests_of_no_kind FALSE "tests/puzzles/e/: puzzles/e/ is no kind"
  ${a_uses_b} "puzzles/a/kind.cmake=set(kind_uses puzzles/b)" "tests/puzzles/e/e_test.cpp=")
file(REMOVE_RECURSE ${WORK})
if(failures)
  message(FATAL_ERROR "the layout check missed:${failures}")
endif()
