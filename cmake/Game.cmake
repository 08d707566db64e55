# Build helpers shared by every module.

set(GAME_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(GAME_ASSET_DIR ${CMAKE_BINARY_DIR}/assets CACHE PATH "Folder the game loads its assets from")
file(MAKE_DIRECTORY ${GAME_GENERATED_DIR} ${GAME_ASSET_DIR})

# Each module adds the steps that fill the asset folder as dependencies of this target.
add_custom_target(game_assets ALL)

# Adds DIR when it has a CMakeLists.txt; otherwise walks each of its direct subfolders the same way.
function(game_add_subdirs dir)
  if(EXISTS ${CMAKE_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${CMAKE_SOURCE_DIR}/${dir} ${CMAKE_BINARY_DIR}/${dir})
    return()
  endif()
  game_add_child_dirs(${dir})
endfunction()

# Walks the direct subfolders of DIR with game_add_subdirs, in name order; a folder's own
# CMakeLists.txt calls it to go on below itself.
function(game_add_child_dirs dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/${dir} ${CMAKE_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${dir}/${child})
      game_add_subdirs(${dir}/${child})
    endif()
  endforeach()
endfunction()

# game_test(NAME name SOURCES ... LIBS ...): a GoogleTest executable registered with CTest.
function(game_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} test_support test_process_reset GTest::gmock GTest::gtest_main)
  include(GoogleTest)
  # The game reads its language from the locale; tests expect the English of a desktop set to none.
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "GAME_ASSET_DIR=${GAME_ASSET_DIR}" ENVIRONMENT_MODIFICATION "LC_ALL=set:C")
  add_dependencies(${T_NAME} game_assets)
endfunction()

# game_bench(NAME name SOURCES ... LIBS ...): a Google Benchmark executable (not run by CTest).
function(game_bench)
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  add_dependencies(${B_NAME} game_assets)
endfunction()
