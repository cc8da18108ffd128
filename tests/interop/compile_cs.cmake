# Compiles the .NET side of the interop tests: cmake -DMCS= -DMONO= -DSRC= -DOUT= -P compile_cs.cmake
if(NOT MCS OR NOT MONO)
  message(FATAL_ERROR "mono is missing (mcs: '${MCS}', mono: '${MONO}'): run tools/install-deps.sh "
                      "to install mono-mcs and mono-runtime; the save-file interop tests need them")
endif()
execute_process(COMMAND ${MCS} -nologo -warnaserror -out:${OUT} ${SRC} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "mcs failed on ${SRC}")
endif()
