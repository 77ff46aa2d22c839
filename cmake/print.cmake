# The end of a list file of cmake/ that a script may run (sources.cmake,
# flags.cmake): run with -P and -DKALMIR_PRINT=NAME, it prints the list NAME,
# one item a line; included by a project, it does nothing.
if(CMAKE_SCRIPT_MODE_FILE AND KALMIR_PRINT)
  string(REPLACE ";" "\n" kalmir_lines "${${KALMIR_PRINT}}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${kalmir_lines}")
endif()
