# 64-bit ARM Linux with Debian's cross GCC. Tests run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# The cross dependencies (GoogleTest, GMP) built by scripts/cross-deps.
set(DEVEDIZU_CROSS_DEPS "${CMAKE_CURRENT_LIST_DIR}/../../build/cross-deps/arm64"
    CACHE PATH "Prefix of the cross-built GoogleTest and GMP")
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu "${DEVEDIZU_CROSS_DEPS}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static executables: qemu then needs no ARM sysroot (-L), and with none
# the tests' fork and exec behave as on a real machine.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Every test, gtest's listing of the tests, and every program a test starts
# as a child runs through qemu.
find_program(DEVEDIZU_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${DEVEDIZU_QEMU_AARCH64}")
