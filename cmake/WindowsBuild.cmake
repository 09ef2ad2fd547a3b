# What the Windows cross build takes from the cached third-party build (scripts/windows-deps.sh)
# instead of the Linux packages.
set(ZELVO_WINDOWS_DEPS "" CACHE PATH "Prefix of the Windows third-party build")
if(NOT IS_DIRECTORY "${ZELVO_WINDOWS_DEPS}/include-host")
  message(FATAL_ERROR "ZELVO_WINDOWS_DEPS must name the prefix that scripts/windows-deps.sh "
                      "prints (now: '${ZELVO_WINDOWS_DEPS}')")
endif()

# The header-only libraries, copied from the Linux packages so that no Linux header is in reach.
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 INTERFACE ${ZELVO_WINDOWS_DEPS}/include-host)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${ZELVO_WINDOWS_DEPS}/include-host)

# Both programs run on a bare Windows: the C and C++ run-times are linked in.
add_link_options(-static -static-libgcc -static-libstdc++)
# Unicode (wide-character) calls at the edges; the program keeps UTF-8 inside.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)
set(ZELVO_WINDOWS_SYSTEM_LIBRARIES kernel32 user32)
