# game_fuzz_target(NAME name SOURCES ... LIBS ...): a libFuzzer entry point with its seed corpus in
# corpus/ beside it. Every build replays the corpus through it in the test fuzz_<name>_replay_tests;
# a clang build with GAME_FUZZ on (scripts/ci.d/fuzz-formats.sh) also makes the fuzzer fuzz_<name>.
function(game_fuzz_target)
  cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS" ${ARGN})
  game_test(NAME fuzz_${F_NAME}_replay_tests
    SOURCES ${F_SOURCES} ${CMAKE_SOURCE_DIR}/tests/fuzz/support/FuzzReplayTest.cpp LIBS ${F_LIBS})
  target_compile_definitions(fuzz_${F_NAME}_replay_tests PRIVATE
    FUZZ_CORPUS="${CMAKE_CURRENT_SOURCE_DIR}/corpus" FUZZ_SUITE=${F_NAME}_fuzz_replay)
  if(GAME_FUZZ)
    add_executable(fuzz_${F_NAME} ${F_SOURCES})
    target_link_libraries(fuzz_${F_NAME} PRIVATE ${F_LIBS})
    target_link_options(fuzz_${F_NAME} PRIVATE -fsanitize=fuzzer)
  endif()
endfunction()
