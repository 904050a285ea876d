# zv_library(name folder PUBLIC_DEPS deps...)
# One static library per source folder, built from every .cpp in it; a folder with no sources yet is an
# interface library so that the layering can be declared before the code lands.
function(zv_library name folder)
  cmake_parse_arguments(ARG "" "" "PUBLIC_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp" "${CMAKE_SOURCE_DIR}/${folder}/*/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_DEPS})
  endif()
endfunction()

# zv_test_suite(name folder LIBS libs...)
# One GoogleTest executable per test folder, built from every .cpp in it and in its sub-folders.
function(zv_test_suite name folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp" "${CMAKE_SOURCE_DIR}/${folder}/*/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE zv_test_env ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  zv_unity_batches(${name})
  # Suites that read the generated sample data find it built.
  add_dependencies(${name} sample_data)
  # Where the sources (fixtures, seeds) and the assembled program folder are, also for a suite run by hand.
  target_compile_definitions(${name} PRIVATE
    ZV_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ZV_TEST_PROGRAM_DIR="${ZV_PROGRAM_DIR}")
  zv_register_tests(${name} ENVIRONMENT "ZV_HEADLESS=1")
endfunction()

# zv_register_tests(executable [ENVIRONMENT vars...])
# One test per case, or with ZV_TEST_WHOLE_SUITES one test for the whole executable: a sanitizer build then
# starts each suite once instead of once per case.
function(zv_register_tests name)
  cmake_parse_arguments(ARG "" "" "ENVIRONMENT" ${ARGN})
  if(ZV_TEST_WHOLE_SUITES)
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    if(ARG_ENVIRONMENT)
      set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
    endif()
  elseif(ARG_ENVIRONMENT)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()

# Takes the fuzzers' coverage instrumentation off the code of the calling folder (tests, tools): no fuzz
# target links it, and it makes every file slower to compile.
macro(zv_without_fuzzer_coverage)
  get_directory_property(zv_options COMPILE_OPTIONS)
  list(REMOVE_ITEM zv_options -fsanitize=fuzzer-no-link)
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "${zv_options}")
endmacro()

# Compiles a test program's files in batches, each batch as one unit: the test files share most of their
# headers (the test framework's above all), which are then read once a batch instead of once a file.
# ZV_UNITY_BATCH=0 builds file by file. Each file keeps its own anonymous namespace, which a batch joins
# with its neighbours': helpers of the same name in two files of one suite must be named apart.
set(ZV_UNITY_BATCH 8 CACHE STRING "Test files compiled together as one unit (0: one file a unit)")
function(zv_unity_batches name)
  if(ZV_UNITY_BATCH GREATER 0)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZV_UNITY_BATCH})
    # GCC takes every file a batch includes for a header, and a fixture in a file's anonymous namespace
    # for one shared through a header.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()
