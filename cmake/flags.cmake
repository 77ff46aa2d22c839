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

if(CMAKE_SCRIPT_MODE_FILE AND KALMIR_PRINT)
  string(REPLACE ";" "\n" kalmir_lines "${${KALMIR_PRINT}}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${kalmir_lines}")
endif()
