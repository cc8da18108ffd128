# Runs the fuzz target for a few seconds:
#   cmake -DFUZZ= -DSEEDS= -DWORK= -DSECONDS= [-DMAX_LEN=] [-DMALLOC_MB=] [-DDICT=] [-DUNIT_SECONDS=] -P run_fuzz.cmake
# MAX_LEN caps the inputs it makes (libFuzzer's own default is 4096 bytes);
# MALLOC_MB fails a run on any single allocation larger than that; DICT is a
# libFuzzer dictionary; UNIT_SECONDS the time one input may take (2).
if(NOT EXISTS "${FUZZ}")
  message(FATAL_ERROR "the fuzz target ${FUZZ} was not built (clang++ with libFuzzer is needed: "
                      "run tools/install-deps.sh for clang and libclang-rt-dev)")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(NOT UNIT_SECONDS)
  set(UNIT_SECONDS 2)
endif()
set(limits)
if(MAX_LEN)
  list(APPEND limits -max_len=${MAX_LEN})
endif()
if(MALLOC_MB)
  list(APPEND limits -malloc_limit_mb=${MALLOC_MB})
endif()
if(DICT)
  list(APPEND limits -dict=${DICT})
endif()
execute_process(COMMAND ${FUZZ} -max_total_time=${SECONDS} -timeout=${UNIT_SECONDS} -rss_limit_mb=1024 ${limits} -seed=1
                        -print_final_stats=1 ${WORK} ${SEEDS}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the fuzz run found a fault (exit ${rc}); the crashing input is in the test's folder")
endif()
