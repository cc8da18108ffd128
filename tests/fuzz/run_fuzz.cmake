# Runs the fuzz target for a few seconds: cmake -DFUZZ= -DSEEDS= -DWORK= -DSECONDS= -P run_fuzz.cmake
if(NOT EXISTS "${FUZZ}")
  message(FATAL_ERROR "the fuzz target ${FUZZ} was not built (clang++ with libFuzzer is needed: "
                      "run tools/install-deps.sh for clang and libclang-rt-dev)")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${FUZZ} -max_total_time=${SECONDS} -timeout=2 -rss_limit_mb=1024 -seed=1
                        -print_final_stats=1 ${WORK} ${SEEDS}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the fuzz run found a fault (exit ${rc}); the crashing input is in the test's folder")
endif()
