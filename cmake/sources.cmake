# The sources of every build, listed once. The native build (CMakeLists.txt),
# the fuzz targets (tests/fuzz/CMakeLists.txt) and the catalogue's extraction
# (po/CMakeLists.txt) include() this file; the browser build
# (scripts/web-build.sh) runs it as a script, which prints one list, a path
# a line:
#
#   cmake -DKALMIR_PRINT=KALMIR_WEB_SOURCES -P cmake/sources.cmake
#
# Each folder is taken whole, so a new source joins the builds of its folder
# by itself; only the console's files of one host are named, and they leave
# the core for their host's list. Paths are absolute.

get_filename_component(KALMIR_TOP ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
# A project looks again when a folder gains or loses a source; a script
# cannot ask for that.
set(kalmir_again)
if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(kalmir_again CONFIGURE_DEPENDS)
endif()

# console/: the core is plain C++ (the screen model, keyboard, clock, virtual
# backend, the command line), all that tests need; each host adds its own.
file(GLOB KALMIR_CONSOLE_CORE ${kalmir_again} ${KALMIR_TOP}/console/*.cpp)
set(kalmir_host_files "(terminal|plain|term_[a-z]+|run|browser|store_[a-z]+|speaker_[a-z]+)")
list(FILTER KALMIR_CONSOLE_CORE EXCLUDE REGEX "/console/${kalmir_host_files}\\.cpp$")
list(SORT KALMIR_CONSOLE_CORE)
# The store in a file: the terminal's and the headless run's.
set(KALMIR_CONSOLE_FILE_STORE ${KALMIR_TOP}/console/store_file.cpp)
# The terminal backend, the only user of curses, and the line mode's, which
# shares its keys and its terminal modes.
file(GLOB KALMIR_CONSOLE_TERMINAL ${kalmir_again} ${KALMIR_TOP}/console/terminal.cpp
     ${KALMIR_TOP}/console/plain.cpp ${KALMIR_TOP}/console/term_*.cpp)
list(SORT KALMIR_CONSOLE_TERMINAL)
# The terminal's key decoder, plain C++ that needs no curses (the key
# fuzzer's target builds it alone).
set(KALMIR_CONSOLE_KEY_DECODER ${KALMIR_TOP}/console/term_keys.cpp)
# The program's start, on every host.
set(KALMIR_CONSOLE_START ${KALMIR_TOP}/console/run.cpp)
# The browser's backend and store (emscripten).
set(KALMIR_CONSOLE_BROWSER ${KALMIR_TOP}/console/browser.cpp ${KALMIR_TOP}/console/store_browser.cpp)
# The speaker: SDL's, or none.
set(KALMIR_SPEAKER_SDL ${KALMIR_TOP}/console/speaker_sdl.cpp)
set(KALMIR_SPEAKER_NONE ${KALMIR_TOP}/console/speaker_none.cpp)

# winlib/, game/ and extras/ whole; the program's entry on its own.
file(GLOB KALMIR_WINLIB_SOURCES ${kalmir_again} ${KALMIR_TOP}/winlib/*.cpp)
file(GLOB KALMIR_GAME_SOURCES ${kalmir_again} ${KALMIR_TOP}/game/*.cpp)
file(GLOB KALMIR_EXTRAS_SOURCES ${kalmir_again} ${KALMIR_TOP}/extras/*.cpp)
set(KALMIR_MAIN ${KALMIR_TOP}/extras/main.cpp)
list(REMOVE_ITEM KALMIR_EXTRAS_SOURCES ${KALMIR_MAIN})
foreach(list KALMIR_WINLIB_SOURCES KALMIR_GAME_SOURCES KALMIR_EXTRAS_SOURCES)
  list(SORT ${list})
endforeach()

# What several test suites share (tests/support/), the fuzz targets too; not
# the test listener, linked whole into each test program, nor the program
# that prints the roads' keys.
file(GLOB KALMIR_TEST_SUPPORT ${kalmir_again} ${KALMIR_TOP}/tests/support/*.cpp)
list(FILTER KALMIR_TEST_SUPPORT EXCLUDE REGEX "/tests/support/(own_home|road_keys)\\.cpp$")
list(SORT KALMIR_TEST_SUPPORT)

# The texts that the catalogues translate: every _() and N_() of the game.
set(KALMIR_TEXT_SOURCES ${KALMIR_GAME_SOURCES} ${KALMIR_EXTRAS_SOURCES} ${KALMIR_MAIN})

# The browser's program: the core, the page's backend and store, the start,
# the game. (No terminal, no speaker, no file store.)
set(KALMIR_WEB_SOURCES ${KALMIR_CONSOLE_CORE} ${KALMIR_CONSOLE_BROWSER} ${KALMIR_CONSOLE_START}
    ${KALMIR_WINLIB_SOURCES} ${KALMIR_GAME_SOURCES} ${KALMIR_EXTRAS_SOURCES} ${KALMIR_MAIN})

include(${CMAKE_CURRENT_LIST_DIR}/print.cmake)
