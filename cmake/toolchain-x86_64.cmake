# The same sources for x86_64: the test build that runs under 64-bit Wine.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(HALWATCH_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
