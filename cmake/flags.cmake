# The compiler's warning flags, listed once for every build. The native
# build (CMakeLists.txt) and the fuzz targets (tests/fuzz/CMakeLists.txt)
# include() this file; the browser build (scripts/web-build.sh) runs it as a
# script, which prints the list, one flag a line:
#
#   cmake -DKALMIR_PRINT=KALMIR_WARNING_FLAGS -P cmake/flags.cmake
#
# Turning the warnings into errors (-Werror) is each build's own choice: the
# native one under KALMIR_WERROR, the fuzz targets and the browser always.

set(KALMIR_WARNING_FLAGS -Wall -Wextra -Wshadow -Wformat=2)

include(${CMAKE_CURRENT_LIST_DIR}/print.cmake)
