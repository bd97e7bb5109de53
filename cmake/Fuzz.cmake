# libFuzzer targets (clang only, HL_BUILD_FUZZERS=ON). The same entry
# functions are also compiled into the layer's test program, whose corpus
# test feeds them the seed corpus and mutations of it with any compiler.

set(HL_XML_FUZZ_SOURCE ${CMAKE_SOURCE_DIR}/src/serialization/fuzz/XmlInputArchiveFuzz.cpp)

if(TARGET serialization_tests)
  target_sources(serialization_tests PRIVATE ${HL_XML_FUZZ_SOURCE})
  # CTest sets HL_SOURCE_DIR; this serves runs of the binary by hand.
  target_compile_definitions(serialization_tests PRIVATE HL_DEFAULT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()

if(HL_BUILD_FUZZERS)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    # Coverage feedback from the libraries under test, not only the entry.
    foreach(layer utils signals date geometry serialization)
      if(TARGET hl_${layer})
        get_target_property(type hl_${layer} TYPE)
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
          target_compile_options(hl_${layer} PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
          target_link_options(hl_${layer} INTERFACE -fsanitize=address,undefined)
        endif()
      endif()
    endforeach()
    add_executable(xml_input_archive_fuzz ${HL_XML_FUZZ_SOURCE})
    target_link_libraries(xml_input_archive_fuzz PRIVATE hl_serialization)
    target_compile_options(xml_input_archive_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(xml_input_archive_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
  else()
    message(WARNING "HL_BUILD_FUZZERS needs clang; ${CMAKE_CXX_COMPILER_ID} builds no fuzz targets")
  endif()
endif()
