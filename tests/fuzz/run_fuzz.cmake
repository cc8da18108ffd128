# Runs the fuzz target for a few seconds:
#   cmake -DFUZZ= -DSEEDS= -DWORK= -DSECONDS= [-DMAX_LEN=] [-DMALLOC_MB=] -P run_fuzz.cmake
# MAX_LEN caps the inputs it makes (libFuzzer's own default is 4096 bytes);
# MALLOC_MB fails a run on any single allocation larger than that.
if(NOT EXISTS "${FUZZ}")
  message(FATAL_ERROR "the fuzz target ${FUZZ} was not built (clang++ with libFuzzer is needed: "
                      "run tools/install-deps.sh for clang and libclang-rt-dev)")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(limits)
if(MAX_LEN)
  list(APPEND limits -max_len=${MAX_LEN})
endif()
if(MALLOC_MB)
  list(APPEND limits -malloc_limit_mb=${MALLOC_MB})
endif()
execute_process(COMMAND ${FUZZ} -max_total_time=${SECONDS} -timeout=2 -rss_limit_mb=1024 ${limits} -seed=1
                        -print_final_stats=1 ${WORK} ${SEEDS}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the fuzz run found a fault (exit ${rc}); the crashing input is in the test's folder")
endif()
