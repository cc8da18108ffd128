// Compiles the shared precompiled headers (see the top CMakeLists.txt).
