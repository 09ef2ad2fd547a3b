# The Windows cross build (with cmake/mingw-w64-x86_64.cmake): its third-party libraries, the
# header-only ones' package files included, come from the cached build of scripts/windows-deps.sh
# instead of the Linux packages.
set(ZELVO_WINDOWS_DEPS "" CACHE PATH "Prefix of the Windows third-party build")
if(NOT EXISTS "${ZELVO_WINDOWS_DEPS}/.complete")
  message(FATAL_ERROR "ZELVO_WINDOWS_DEPS must name the prefix that scripts/windows-deps.sh "
                      "prints (now: '${ZELVO_WINDOWS_DEPS}')")
endif()

# Unicode (wide-character) calls at the edges; the program keeps UTF-8 inside.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)
