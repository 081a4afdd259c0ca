# Libraries that Debian does not package for mingw come from the cache that
# scripts/cross-deps.sh fills (ORVIK_CROSS_PREFIX, set by the toolchain file). The toolchain's
# find root path already covers it; here only the check that it was filled and Boost.
if(NOT ORVIK_CROSS_PREFIX)
  return()
endif()
foreach(dep googletest geos)
  if(NOT EXISTS ${ORVIK_CROSS_PREFIX}/stamps/${dep})
    message(FATAL_ERROR "${dep} is not cross-built in ${ORVIK_CROSS_PREFIX}: run sh scripts/cross-deps.sh")
  endif()
endforeach()
# Boost is used header-only: a folder that holds only a link to the build machine's headers
# (never the whole /usr/include, whose C library headers are not the target's).
include_directories(SYSTEM ${ORVIK_CROSS_PREFIX}/boost)
