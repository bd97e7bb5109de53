# The maker's SDK libraries keep their own tree: <dir>/**/*.cpp becomes the
# static library <name>; <dir>/tests/*.cpp the test program <name>_tests;
# bench/<name>/*.cpp the benchmark program <name>_bench. Files are globbed, so
# a new source file needs no edit here. A library without sources yet is skipped.
# SEPARATE names sources (relative to <dir>) that stay out of the unity build.
function(hl_add_sdk_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPENDS;INCLUDES;SEPARATE" ${ARGN})
  set(dir ${CMAKE_SOURCE_DIR}/${dir})
  set(separate ${ARG_SEPARATE})
  list(TRANSFORM separate PREPEND ${dir}/)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  list(FILTER sources EXCLUDE REGEX "/tests/")
  list(FILTER sources EXCLUDE REGEX "/fuzz/")
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(NOT cpp)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${dir} ${ARG_INCLUDES})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} Threads::Threads)
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  hl_use_unity(${name} SEPARATE ${separate})
  if(EXISTS ${dir}/Precompiled.h)
    target_precompile_headers(${name} PRIVATE ${dir}/Precompiled.h)
  endif()

  if(HL_BUILD_TESTS)
    file(GLOB test_sources CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
    if(test_sources)
      add_executable(${name}_tests ${test_sources})
      target_link_libraries(${name}_tests PRIVATE ${name} GTest::gtest GTest::gmock GTest::gtest_main)
      target_include_directories(${name}_tests PRIVATE ${dir}/tests)
      hl_use_test_flags(${name}_tests)
      hl_use_unity(${name}_tests SEPARATE ${separate})
      gtest_discover_tests(${name}_tests
        DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HL_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
    endif()
  endif()

  if(HL_BUILD_BENCHMARKS)
    file(GLOB bench_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/${name}/*.cpp)
    if(bench_sources)
      add_executable(${name}_bench ${bench_sources})
      target_link_libraries(${name}_bench PRIVATE ${name} benchmark::benchmark benchmark::benchmark_main)
      hl_use_unity(${name}_bench)
    endif()
  endif()
endfunction()
