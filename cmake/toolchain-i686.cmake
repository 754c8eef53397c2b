# The shipped 32-bit programs, and the test build that runs them under 32-bit Wine.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(HALWATCH_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
