# One static library per layer: src/<layer>/*.cpp becomes hl_<layer>;
# src/<layer>/tests/*.cpp becomes the test program <layer>_tests;
# bench/<layer>/*.cpp becomes the benchmark program <layer>_bench.
# Files are globbed so that a new class needs no edit here.
function(hl_add_layer layer)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  set(dir ${CMAKE_SOURCE_DIR}/src/${layer})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  list(FILTER sources EXCLUDE REGEX "/tests/")
  list(FILTER sources EXCLUDE REGEX "/fuzz/")
  add_library(hl_${layer} STATIC ${sources})
  target_include_directories(hl_${layer} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(hl_${layer} PUBLIC ${ARG_DEPENDS} Threads::Threads)
  target_compile_options(hl_${layer} PRIVATE -Wall -Wextra)
  if(EXISTS ${dir}/Precompiled.h)
    target_precompile_headers(hl_${layer} PRIVATE ${dir}/Precompiled.h)
  endif()

  if(HL_BUILD_TESTS)
    file(GLOB test_sources CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
    if(test_sources)
      add_executable(${layer}_tests ${test_sources})
      target_link_libraries(${layer}_tests PRIVATE hl_${layer} GTest::gtest GTest::gmock GTest::gtest_main)
      target_include_directories(${layer}_tests PRIVATE ${dir}/tests)
      if(EXISTS ${dir}/Precompiled.h)
        target_precompile_headers(${layer}_tests PRIVATE ${dir}/Precompiled.h)
      endif()
      gtest_discover_tests(${layer}_tests
        DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HL_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
    endif()
  endif()

  if(HL_BUILD_BENCHMARKS)
    file(GLOB bench_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/${layer}/*.cpp)
    if(bench_sources)
      add_executable(${layer}_bench ${bench_sources})
      target_link_libraries(${layer}_bench PRIVATE hl_${layer} benchmark::benchmark benchmark::benchmark_main)
    endif()
  endif()
endfunction()
