# Sourced by the build scripts: compiled objects are cached by ccache in its own folder outside
# the source tree, so a second build from a fresh clone takes a fraction of the first.
# Paths below the checkout are hashed relative to it, so another clone reuses the cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
# The build folder's own path is left out too; a debugger may then look for sources in the
# checkout that filled the cache.
export CCACHE_NOHASHDIR=1
ZELVO_CACHE_ARGS="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
# New build folders are Ninja builds: quicker to start than make, and their .ninja_log tells how
# long each file took (scripts/slowest-units.sh). A folder configured before keeps its generator.
export CMAKE_GENERATOR="${CMAKE_GENERATOR:-Ninja}"
