# Sourced by the build scripts from the tree's root: `launcher` holds the CMake arguments that put
# ccache before the compilers when it is installed, its cache shared between checkouts of the tree.
# shellcheck shell=bash disable=SC2034
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
fi
