# Windows x86-64 with Debian's MinGW-w64 cross GCC (the posix thread model,
# which has std::thread and std::mutex). Tests run under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# The cross dependencies (GoogleTest, GMP) built by scripts/cross-deps.
set(DEVEDIZU_CROSS_DEPS "${CMAKE_CURRENT_LIST_DIR}/../../build/cross-deps/windows"
    CACHE PATH "Prefix of the cross-built GoogleTest and GMP")
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 "${DEVEDIZU_CROSS_DEPS}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Self-contained executables: no MinGW runtime DLLs to put beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Every test, and gtest's listing of the tests, runs through wine.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run")
