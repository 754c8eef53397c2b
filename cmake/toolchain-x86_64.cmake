# The same sources for x86_64: the build the tests run on, since this kernel runs no 32-bit code.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(HALWATCH_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)
