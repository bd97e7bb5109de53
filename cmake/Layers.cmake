# Test programs are compiled for build speed rather than run speed: the code
# they test keeps its library's flags, and -O1 costs a fraction of -O3's
# compile time on test bodies full of inlined assertion code.
function(hl_use_test_flags target)
  target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O1>)
endfunction()

# One static library per layer: src/<layer>/*.cpp becomes hl_<layer>;
# src/<layer>/tests/*.cpp becomes the test program <layer>_tests;
# bench/<layer>/*.cpp becomes the benchmark program <layer>_bench. FOLDER
# names the layer's folder under src/ and bench/ where it is not the layer's
# name (the gui's libraries: gui_views lives in src/gui/views).
# Files are globbed so that a new class needs no edit here. TEST_SUPPORT
# names test sources that the tests and benchmarks of other layers share:
# they become the library <layer>_test_support, compiled once. SEPARATE names
# sources (relative to src/<layer>) that stay out of the unity build; EXCLUDE
# names sources that stay out of the library (a program's entry point).
function(hl_add_layer layer)
  cmake_parse_arguments(ARG "" "FOLDER" "DEPENDS;TEST_SUPPORT;SEPARATE;EXCLUDE" ${ARGN})
  if(NOT ARG_FOLDER)
    set(ARG_FOLDER ${layer})
  endif()
  set(dir ${CMAKE_SOURCE_DIR}/src/${ARG_FOLDER})
  set(separate ${ARG_SEPARATE})
  list(TRANSFORM separate PREPEND ${dir}/)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  list(FILTER sources EXCLUDE REGEX "/tests/")
  list(FILTER sources EXCLUDE REGEX "/fuzz/")
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${dir}/${excluded})
  endforeach()
  add_library(hl_${layer} STATIC ${sources})
  target_include_directories(hl_${layer} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(hl_${layer} PUBLIC ${ARG_DEPENDS} Threads::Threads)
  target_compile_options(hl_${layer} PRIVATE -Wall -Wextra)
  hl_use_unity(hl_${layer} SEPARATE ${separate})
  if(EXISTS ${dir}/Precompiled.h)
    target_precompile_headers(hl_${layer} PRIVATE ${dir}/Precompiled.h)
  endif()

  if(HL_BUILD_TESTS)
    file(GLOB test_sources CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
    if(ARG_TEST_SUPPORT)
      list(TRANSFORM ARG_TEST_SUPPORT PREPEND ${dir}/tests/)
      list(REMOVE_ITEM test_sources ${ARG_TEST_SUPPORT})
      add_library(${layer}_test_support STATIC ${ARG_TEST_SUPPORT})
      target_link_libraries(${layer}_test_support PUBLIC hl_${layer} GTest::gtest)
      target_include_directories(${layer}_test_support PUBLIC ${dir}/tests)
      hl_use_test_flags(${layer}_test_support)
      hl_use_unity(${layer}_test_support)
    endif()
    if(test_sources)
      add_executable(${layer}_tests ${test_sources})
      target_link_libraries(${layer}_tests PRIVATE hl_${layer} GTest::gtest GTest::gmock GTest::gtest_main)
      if(ARG_TEST_SUPPORT)
        target_link_libraries(${layer}_tests PRIVATE ${layer}_test_support)
      endif()
      target_include_directories(${layer}_tests PRIVATE ${dir}/tests)
      hl_use_test_flags(${layer}_tests)
      hl_use_unity(${layer}_tests SEPARATE ${separate})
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
    file(GLOB bench_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/${ARG_FOLDER}/*.cpp)
    if(bench_sources)
      add_executable(${layer}_bench ${bench_sources})
      target_link_libraries(${layer}_bench PRIVATE hl_${layer} benchmark::benchmark benchmark::benchmark_main)
      hl_use_unity(${layer}_bench)
    endif()
  endif()
endfunction()
