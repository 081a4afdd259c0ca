# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (posix threads variant: std::thread
# and std::mutex need it). Used by the windows preset and by scripts/cross-deps.sh.
#
# Libraries not packaged for mingw (GoogleTest, GEOS, Google Benchmark) come from the cache that
# scripts/cross-deps.sh fills: ORVIK_CROSS_PREFIX, by default /var/cache/orvik-cross/<triplet>.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ORVIK_CROSS_TRIPLET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${ORVIK_CROSS_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORVIK_CROSS_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ORVIK_CROSS_TRIPLET}-windres)

if(NOT ORVIK_CROSS_PREFIX)
  if(DEFINED ENV{ORVIK_CROSS_PREFIX})
    set(ORVIK_CROSS_PREFIX $ENV{ORVIK_CROSS_PREFIX})
  else()
    set(ORVIK_CROSS_PREFIX /var/cache/orvik-cross/${ORVIK_CROSS_TRIPLET})
  endif()
endif()
set(ORVIK_CROSS_PREFIX ${ORVIK_CROSS_PREFIX} CACHE PATH "Cross-built dependencies (scripts/cross-deps.sh)")
# try_compile projects run this file again without the cache: hand the prefix on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORVIK_CROSS_PREFIX)

# Headers and libraries only from the target's own tree and the cache; programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${ORVIK_CROSS_TRIPLET} ${ORVIK_CROSS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config must not hand out the build machine's packages.
set(ENV{PKG_CONFIG_LIBDIR} ${ORVIK_CROSS_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Programs run with no DLL beside them: the C and C++ runtimes and winpthread linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs (and GoogleTest's discovery) run under Wine, through a script that keeps Wine's
# helper processes off ctest's pipes.
set(CMAKE_CROSSCOMPILING_EMULATOR sh ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
