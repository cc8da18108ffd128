# The browser build, configured with emcmake (Debian's emscripten).
# Only emscripten's own headers reach the compile: the host's /usr/include
# would put glibc's headers in front of emscripten's libc, so nlohmann-json
# comes from a folder holding its headers alone, and stb_image from
# emscripten's sources. SDL2 and pkg-config stay out.
set(ER_JSON_HEADERS /usr/include/nlohmann CACHE PATH "nlohmann-json's header folder")
set(ER_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "emscripten's install folder")
set(ER_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian's googletest)")
set(web_include ${CMAKE_BINARY_DIR}/web-include)
file(COPY ${ER_JSON_HEADERS} DESTINATION ${web_include})
file(COPY ${ER_EMSCRIPTEN_ROOT}/third_party/stb_image.h DESTINATION ${web_include})
add_library(er_web_json INTERFACE)
target_include_directories(er_web_json SYSTEM INTERFACE ${web_include})
add_library(nlohmann_json::nlohmann_json ALIAS er_web_json)

# The scene loader catches JSON errors: native wasm exceptions.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)

set(ER_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(ER_BUILD_FUZZ OFF CACHE BOOL "" FORCE)

# Test programs run under plain node: the wasm is read from disk (Node 20's
# fetch cannot load a file), the host's files are reached directly, and the
# shell's environment (data folder, log settings) is handed to the program.
set(ER_WEB_NODE_LINK -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
    "--pre-js=${PROJECT_SOURCE_DIR}/tests/web/node_env.js")

# emcc's JS optimiser needs Debian's acorn (node-acorn), which a node from
# elsewhere does not look for.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
