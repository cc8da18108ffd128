# The desktop program's command line and its way out, run as a player runs it.
#   cmake -DAPP=<escape_rooms> -DDATA=<data folder> [-DXVFB_RUN=<xvfb-run>] -P run_app.cmake
set(fails "")
set(env ${CMAKE_COMMAND} -E env --unset=ER_LOG_QUIET ER_DATA_DIR=${DATA})

# Runs the program; `expect_rc` and a fragment of what it printed (stdout and stderr).
function(expect what expect_rc fragment)
  execute_process(COMMAND ${env} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 60)
  string(FIND "${out}" "${fragment}" at)
  if(NOT rc STREQUAL expect_rc OR at EQUAL -1)
    list(APPEND fails "${what}: exit ${rc} (expected ${expect_rc}), output:\n${out}")
  endif()
  set(fails "${fails}" PARENT_SCOPE)
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

function(expect_log what fragment)
  file(READ ${DATA}/escape_rooms.log log)
  string(FIND "${log}" "${fragment}" at)
  if(at EQUAL -1)
    list(APPEND fails "${what}: the log file lacks \"${fragment}\"")
  endif()
  set(fails "${fails}" PARENT_SCOPE)
endfunction()

expect("--help" 0 "--size WxH" ${APP} --help)
expect("a large --headless" 2 "at most 86400, not 99999999" ${APP} --headless 99999999)
expect("a bad --size" 2 "not 1280by720" ${APP} --size 1280by720)
expect("an unknown option" 2 "escape_rooms --help explains every option" ${APP} --fast)
expect("a folder as the scene" 1 "is a directory, not a scene file" ${APP} ${DATA} --headless 1)

# A run ended by a signal pauses the game, logs why and ends normally; the
# terminal shows no info lines, the log file has them all. (6 s: a sanitizer
# build on a loaded machine may take seconds before its main() runs.)
foreach(sig TERM INT)
  expect("a run ended by SIG${sig}" 0 "offscreen"
         timeout --preserve-status -s ${sig} 6 ${APP} --offscreen --frames 1000000)
  expect_log("SIG${sig}" "quitting (SIG${sig}): the game loses focus and pauses first")
  expect_log("SIG${sig}" "[info] scene loaded: boot")
  string(FIND "${last_output}" "[info]" at)
  if(NOT at EQUAL -1)
    list(APPEND fails "a run ended by SIG${sig}: info lines on the terminal:\n${last_output}")
  endif()
endforeach()
expect("--verbose" 0 "[info] scene loaded: boot" ${APP} --headless 0.1 --verbose)

# The next start keeps that run's log whole beside its own.
file(READ ${DATA}/escape_rooms.log last_run)
expect("a run after another" 0 "headless" ${APP} --headless 0.1)
set(kept "<no such file>")
if(EXISTS ${DATA}/escape_rooms.prev.log)
  file(READ ${DATA}/escape_rooms.prev.log kept)
endif()
if(NOT kept STREQUAL last_run)
  list(APPEND fails "a run after another: escape_rooms.prev.log does not hold the last run's log:\n${kept}")
endif()

# A first run on a fresh data folder: five seconds of game time, run as fast
# as frames go, reach the home page (the start-up's record save after the
# main scene's download on its thread).
file(REMOVE_RECURSE ${DATA})
expect("--headless 5 on a fresh data folder" 0 "ran 300 frames" ${APP} --headless 5)
expect_log("--headless 5 on a fresh data folder" "Playerinfo Save Calling")

# The same in a window: the sound libraries' own messages stay off the terminal.
if(XVFB_RUN)
  expect("a window ended by SIGTERM" 0 "" ${XVFB_RUN} -a timeout --preserve-status -s TERM 4 ${APP})
  expect_log("the window" "quitting (SIGTERM)")
  string(FIND "${last_output}" "ALSA lib" at)
  if(NOT at EQUAL -1)
    list(APPEND fails "a window: sound library messages on the terminal:\n${last_output}")
  endif()
  # Every line of the log has the log's form, the sound libraries' too.
  file(READ ${DATA}/escape_rooms.log log)
  string(REGEX REPLACE "(^|\n)\\[(info|warning|error)\\] [^\n]*" "" unformatted "${log}")
  string(STRIP "${unformatted}" unformatted)
  if(unformatted)
    list(APPEND fails "a window: log lines without the log's form:\n${unformatted}")
  endif()
endif()

if(fails)
  list(JOIN fails "\n" text)
  message(FATAL_ERROR "${text}")
endif()
