# Sound: the speaker on SDL2, its wave generator and a tone analyser for
# recordings made with SDL's disk audio driver. Only with SDL2; without it
# the speaker is silent and there is nothing to hear, but the game must still
# play without sound.
#
# The sound.* tests run the real programs in real time (tmux gives the game a
# terminal); the rest are plain unit tests on synthetic samples.
if(SDL2_FOUND)
  add_library(tone_analysis STATIC sound/analyze.cpp)

  add_executable(sound_analyze sound/analyze_main.cpp)
  set_target_properties(sound_analyze PROPERTIES OUTPUT_NAME analyze)
  target_link_libraries(sound_analyze PRIVATE tone_analysis)

  add_executable(sound_play sound/play.cpp)
  set_target_properties(sound_play PROPERTIES OUTPUT_NAME play)
  target_link_libraries(sound_play PRIVATE speaker)

  # The wave generator and the analyser on synthetic samples: no device, no time.
  add_executable(sound_tests sound/test_sound.cpp)
  target_link_libraries(sound_tests PRIVATE tone_analysis speaker own_home GTest::gtest GTest::gtest_main)
  # and the game's own tones, from the log of its headless run
  target_compile_definitions(sound_tests PRIVATE KALMIR_BIN="$<TARGET_FILE:kalmir>")
  add_dependencies(sound_tests kalmir)
  gtest_discover_tests(sound_tests DISCOVERY_TIMEOUT 30)

  # Real audio through the disk driver: the speaker alone, then the game dialling.
  add_test(NAME sound.play_disk
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/sound/play_disk.sh
                   $<TARGET_FILE:sound_play> $<TARGET_FILE:sound_analyze>)
  # The two recordings keep real time: they run alone, as a busy machine
  # would hold up the recording thread.
  set_tests_properties(sound.play_disk PROPERTIES TIMEOUT 60 RUN_SERIAL TRUE)
  add_test(NAME sound.dial_disk
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/sound/dial_disk.sh
                   $<TARGET_FILE:kalmir> $<TARGET_FILE:sound_analyze>)
  set_tests_properties(sound.dial_disk PROPERTIES TIMEOUT 120 RUN_SERIAL TRUE)
endif()

# No driver, a device that cannot open, --mute: the same game, silent.
add_test(NAME sound.no_driver
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/sound/no_driver.sh $<TARGET_FILE:kalmir>)
set_tests_properties(sound.no_driver PROPERTIES TIMEOUT 120 RESOURCE_LOCK tmux)

# The sound library loaded only to sound: never linked, never mapped under
# --mute, and a missing or broken one is silence.
if(SDL2_FOUND)
  add_test(NAME sound.library
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/sound/library.sh $<TARGET_FILE:kalmir>)
  set_tests_properties(sound.library PROPERTIES TIMEOUT 120 RESOURCE_LOCK tmux)
endif()

# An audio system that takes seconds to open, or never does (a stand-in for
# SDL that the test makes): no pause, key or question of the game waits for
# it, and nothing it writes on standard error reaches the screen.
if(SDL2_FOUND)
  add_test(NAME sound.slow_open
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/sound/slow_open.sh $<TARGET_FILE:kalmir>)
  set_tests_properties(sound.slow_open PROPERTIES TIMEOUT 180 RESOURCE_LOCK tmux)
endif()
