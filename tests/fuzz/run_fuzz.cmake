# Runs the fuzz target for a few seconds: cmake -DFUZZ= -DSEEDS= -DWORK= -DSECONDS= [-DDICT=] [-DUNIT_SECONDS=] -P run_fuzz.cmake
if(NOT EXISTS "${FUZZ}")
  message(FATAL_ERROR "the fuzz target ${FUZZ} was not built (clang++ with libFuzzer is needed: "
                      "run tools/install-deps.sh for clang and libclang-rt-dev)")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(NOT UNIT_SECONDS)
  set(UNIT_SECONDS 2)
endif()
set(dict "")
if(DICT)
  set(dict -dict=${DICT})
endif()
execute_process(COMMAND ${FUZZ} -max_total_time=${SECONDS} -timeout=${UNIT_SECONDS} -rss_limit_mb=1024 -seed=1
                        -print_final_stats=1 ${dict} ${WORK} ${SEEDS}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the fuzz run found a fault (exit ${rc}); the crashing input is in the test's folder")
endif()
