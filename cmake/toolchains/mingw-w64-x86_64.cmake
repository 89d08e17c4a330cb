# Cross-building for 64-bit Windows with Debian's mingw-w64 (posix threads).
#
# LOTRIX_WINDOWS_DEPS names the folder of the Windows Qt and googletest
# (scripts/windows-deps.sh --prefix prints it); when it is given neither as a
# variable nor in the environment, the script is asked. Empty: none (the
# dependencies' own build). Programs built here run under wine as the cross-compiling
# emulator, through scripts/wine-run.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(LOTRIX_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${LOTRIX_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LOTRIX_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${LOTRIX_MINGW_TRIPLE}-windres)

# The toolchain file is read again for every try_compile: keep the answer.
if(NOT DEFINED LOTRIX_WINDOWS_DEPS)
  if(DEFINED ENV{LOTRIX_WINDOWS_DEPS})
    set(LOTRIX_WINDOWS_DEPS "$ENV{LOTRIX_WINDOWS_DEPS}")
  else()
    execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/../../scripts/windows-deps.sh --prefix
                    OUTPUT_VARIABLE LOTRIX_WINDOWS_DEPS OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
endif()
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LOTRIX_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${LOTRIX_MINGW_TRIPLE})
if(LOTRIX_WINDOWS_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${LOTRIX_WINDOWS_DEPS}/qt ${LOTRIX_WINDOWS_DEPS}/googletest)
  # Qt's host tools (moc, rcc, uic) are Debian's, of the same version.
  set(QT_HOST_PATH /usr)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

get_filename_component(LOTRIX_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${LOTRIX_SOURCE_ROOT}/scripts/wine-run.sh)
if(LOTRIX_WINDOWS_DEPS)
  list(APPEND CMAKE_CROSSCOMPILING_EMULATOR --dlls ${LOTRIX_WINDOWS_DEPS}/qt/bin)
endif()
