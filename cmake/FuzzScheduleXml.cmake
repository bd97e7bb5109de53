# The schedule interchange XML reader under libFuzzer. The property check is
# also compiled into importexport_tests, whose corpus test runs every seed of
# src/importexport/fuzz/schedule-corpus through it with any compiler.

set(HL_SCHEDULE_FUZZ_SOURCE ${CMAKE_SOURCE_DIR}/src/importexport/fuzz/ScheduleXmlFuzz.cpp)

if(TARGET importexport_tests)
  target_sources(importexport_tests PRIVATE ${HL_SCHEDULE_FUZZ_SOURCE})
  target_compile_definitions(importexport_tests PRIVATE HL_SCHEDULE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()

if(HL_BUILD_FUZZERS AND HL_HAVE_LIBFUZZER)
  foreach(layer presentation importexport)
    target_compile_options(hl_${layer} PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
    target_link_options(hl_${layer} INTERFACE -fsanitize=address,undefined)
  endforeach()
  add_executable(schedule_xml_fuzz ${HL_SCHEDULE_FUZZ_SOURCE}
    ${CMAKE_SOURCE_DIR}/src/importexport/fuzz/ScheduleXmlFuzzMain.cpp)
  target_link_libraries(schedule_xml_fuzz PRIVATE hl_importexport)
  target_compile_options(schedule_xml_fuzz PRIVATE ${HL_FUZZ_FLAGS})
  target_link_options(schedule_xml_fuzz PRIVATE ${HL_FUZZ_FLAGS})
endif()
