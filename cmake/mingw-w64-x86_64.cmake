# Cross build for 64-bit Windows with Debian's MinGW-w64 (POSIX threads).
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#         -DZELVO_WINDOWS_DEPS=<folder scripts/windows-deps.sh prints>
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZELVO_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZELVO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZELVO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ZELVO_MINGW_TRIPLET}-windres)

# try_compile projects read this file again without the cache, so the folder is handed on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZELVO_WINDOWS_DEPS)

# Libraries and headers come from the MinGW tree and from the cached Windows dependencies only,
# never from the build machine's own folders.
set(CMAKE_FIND_ROOT_PATH /usr/${ZELVO_MINGW_TRIPLET} ${ZELVO_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs are searched on the build machine, where /usr/bin/wx-config describes the GTK port;
# the Windows one sits in the dependency folder and only has the static libraries.
if(ZELVO_WINDOWS_DEPS AND EXISTS "${ZELVO_WINDOWS_DEPS}/bin/wx-config")
  set(wxWidgets_CONFIG_EXECUTABLE "${ZELVO_WINDOWS_DEPS}/bin/wx-config" CACHE FILEPATH "")
  set(wxWidgets_USE_STATIC ON CACHE BOOL "")
endif()

# Everything is linked in, so the programs (and the tests Wine runs) need no MinGW DLLs beside
# them, only Windows' own.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs run through Wine, in the project's own Wine prefix (made on first use).
get_filename_component(_zelvoScripts "${CMAKE_CURRENT_LIST_DIR}/../scripts" ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${_zelvoScripts}/wine-env.sh")
