# Checks that keep the game honest, each off by default:
#   ZELVRIN_SANITIZE  every target built with AddressSanitizer and
#                     UndefinedBehaviorSanitizer (scripts/test does this in
#                     build-asan); any report fails the test that caused it.
#   ZELVRIN_FUZZ      the libFuzzer targets of tests/fuzz (clang only).
# Included before any target is made, so the flags reach every library.

option(ZELVRIN_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ZELVRIN_FUZZ "Build the libFuzzer targets in tests/fuzz (needs clang)" OFF)

if(ZELVRIN_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(WARNING "ZELVRIN_FUZZ needs clang (CXX=clang++); building without the fuzz targets")
  set(ZELVRIN_FUZZ OFF)
endif()

if(ZELVRIN_SANITIZE OR ZELVRIN_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # Instrumented, glm's one-line vector functions grow past what the compiler
  # inlines, and the geometry tests spend most of their time calling them.
  add_compile_definitions(GLM_FORCE_INLINE)
  # A programming error stops the program here (platform/check.h).
  add_compile_definitions(ZELVRIN_FATAL_CHECKS)
endif()

# After the libraries exist: the kill test (a program that kills the game it
# runs, see tests/kill) and the fuzz targets.
function(zelvrin_check_targets)
  if(ZELVRIN_TESTS)
    add_executable(zelvrin_kill_test ${CMAKE_SOURCE_DIR}/tests/kill/kill_test.cpp)
    target_link_libraries(zelvrin_kill_test PRIVATE zelvrin_app)
    target_compile_definitions(zelvrin_kill_test PRIVATE ZELVRIN_BINARY="$<TARGET_FILE:zelvrin>")
    add_dependencies(zelvrin_kill_test zelvrin)
    # Each kill costs a start of the game, four times slower under the
    # sanitizers, which add little to what this test looks at.
    set(kill_trials 30)
    set(twin_trials 20)
    if(ZELVRIN_SANITIZE OR ZELVRIN_FUZZ)
      set(kill_trials 8)
      set(twin_trials 6)
    endif()
    add_test(NAME KillTest.RandomKillsLeaveAWholeStore COMMAND zelvrin_kill_test --trials ${kill_trials})
    # Two games on one folder, either killed first: no trial waits on the
    # clock, and every wait is bounded, so a broken build fails in time.
    add_test(NAME KillTest.TwinsOnOneFolderLeaveAWholeStore COMMAND zelvrin_kill_test --twins --trials ${twin_trials})
    set_tests_properties(KillTest.RandomKillsLeaveAWholeStore KillTest.TwinsOnOneFolderLeaveAWholeStore
                         PROPERTIES TIMEOUT 600)
  endif()
  zelvrin_fuzz_targets()
endfunction()

function(zelvrin_fuzz_targets)
  if(NOT ZELVRIN_FUZZ)
    return()
  endif()
  # The game's libraries carry libFuzzer's coverage feedback; the fuzz
  # targets add its main when they link. Only the libraries: clang 14 cannot
  # build the tests' coroutine lambdas with it and ASan together.
  get_property(all_targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS all_targets)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "OBJECT_LIBRARY")
      target_compile_options(${t} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
  endforeach()
  file(GLOB fuzz_src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_*.cpp)
  # The codecs' round trips need gzip and the cipher.
  if(NOT ZELVRIN_HAS_ZLIB OR NOT ZELVRIN_HAS_CRYPTO)
    list(FILTER fuzz_src EXCLUDE REGEX "/fuzz_codecs\\.cpp$")
  endif()
  set(fuzz_names)
  foreach(src IN LISTS fuzz_src)
    get_filename_component(name ${src} NAME_WE)
    add_executable(${name} ${src})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE zelvrin_app)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    list(APPEND fuzz_names ${name})
  endforeach()
  if(fuzz_names)
    add_custom_target(fuzz DEPENDS ${fuzz_names})
  endif()
endfunction()
