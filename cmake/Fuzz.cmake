# libFuzzer targets (clang only, HL_BUILD_FUZZERS=ON). The same entry
# functions are also compiled into the layer's test program, whose corpus
# test feeds them the seed corpus and mutations of it with any compiler.

set(HL_XML_FUZZ_SOURCE ${CMAKE_SOURCE_DIR}/src/serialization/fuzz/XmlInputArchiveFuzz.cpp)
set(HL_PLAN_FUZZ_SOURCE ${CMAKE_SOURCE_DIR}/src/domain/fuzz/PlanFuzz.cpp)

if(TARGET serialization_tests)
  target_sources(serialization_tests PRIVATE ${HL_XML_FUZZ_SOURCE})
  # CTest sets HL_SOURCE_DIR; this serves runs of the binary by hand.
  target_compile_definitions(serialization_tests PRIVATE HL_DEFAULT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
if(TARGET domain_tests)
  target_sources(domain_tests PRIVATE ${HL_PLAN_FUZZ_SOURCE})
  target_compile_definitions(domain_tests PRIVATE HL_DEFAULT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()

if(HL_BUILD_FUZZERS)
  set(HL_FUZZ_FLAGS -fsanitize=fuzzer,address,undefined)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(WARNING "HL_BUILD_FUZZERS needs clang; ${CMAKE_CXX_COMPILER_ID} builds no fuzz targets")
  else()
    # clang without its libFuzzer or sanitizer runtimes (a separate package on
    # some systems) would fail only when the target links: skip it instead.
    include(CheckCXXSourceCompiles)
    set(CMAKE_REQUIRED_FLAGS "-fsanitize=fuzzer,address,undefined")
    set(CMAKE_REQUIRED_LINK_OPTIONS ${HL_FUZZ_FLAGS})
    check_cxx_source_compiles([[
      #include <cstddef>
      #include <cstdint>
      extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
    ]] HL_HAVE_LIBFUZZER)
    unset(CMAKE_REQUIRED_FLAGS)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    if(NOT HL_HAVE_LIBFUZZER)
      message(WARNING "clang's libFuzzer or sanitizer runtime is missing; no fuzz targets are built")
    endif()
  endif()

  if(HL_HAVE_LIBFUZZER)
    # Coverage feedback from the libraries under test, not only the entry.
    foreach(layer utils signals date geometry serialization domain)
      target_compile_options(hl_${layer} PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
      target_link_options(hl_${layer} INTERFACE -fsanitize=address,undefined)
    endforeach()
    foreach(library hl_dock hl_updater hl_gui_rendering hl_importexport jovutils ielibrary olxmlparser oesdk)
      if(TARGET ${library})
        target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
        target_link_options(${library} INTERFACE -fsanitize=address,undefined)
      endif()
    endforeach()
    add_executable(xml_input_archive_fuzz ${HL_XML_FUZZ_SOURCE})
    target_link_libraries(xml_input_archive_fuzz PRIVATE hl_serialization)
    target_compile_options(xml_input_archive_fuzz PRIVATE ${HL_FUZZ_FLAGS})
    target_link_options(xml_input_archive_fuzz PRIVATE ${HL_FUZZ_FLAGS})
    # Whole plans with every domain class registered.
    add_executable(plan_fuzz ${HL_PLAN_FUZZ_SOURCE})
    target_link_libraries(plan_fuzz PRIVATE hl_domain)
    target_compile_options(plan_fuzz PRIVATE ${HL_FUZZ_FLAGS})
    target_link_options(plan_fuzz PRIVATE ${HL_FUZZ_FLAGS})
  endif()
endif()

# A reader's fuzz entry: <source> defines the entry function that the test
# program's corpus test calls with any compiler; with HL_FUZZ_TARGET it also
# defines libFuzzer's entry, built as the program <name> against LIBRARIES.
function(hl_add_fuzz_target name source)
  cmake_parse_arguments(ARG "" "TEST" "LIBRARIES" ${ARGN})
  set(source ${CMAKE_SOURCE_DIR}/${source})
  if(ARG_TEST AND TARGET ${ARG_TEST})
    target_sources(${ARG_TEST} PRIVATE ${source})
    target_compile_definitions(${ARG_TEST} PRIVATE HL_DEFAULT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  endif()
  if(HL_HAVE_LIBFUZZER)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES})
    target_compile_definitions(${name} PRIVATE HL_FUZZ_TARGET)
    target_compile_options(${name} PRIVATE ${HL_FUZZ_FLAGS})
    target_link_options(${name} PRIVATE ${HL_FUZZ_FLAGS})
  endif()
endfunction()

# The wire records of the cloud SDK, one kind per first byte.
hl_add_fuzz_target(cloud_json_fuzz quorsdk/oesdk/fuzz/CloudJsonFuzz.cpp TEST oesdk_tests LIBRARIES oesdk)
# The "DockState" layout text, restored into a main window.
hl_add_fuzz_target(dock_state_fuzz src/dock/fuzz/DockStateFuzz.cpp TEST dock_tests LIBRARIES hl_dock)
# The update feed of a release channel.
hl_add_fuzz_target(appcast_fuzz src/updater/fuzz/AppcastFuzz.cpp TEST updater_tests LIBRARIES hl_updater)
# The answers of a WMS server: capabilities, and map pictures or exceptions.
hl_add_fuzz_target(wms_answers_fuzz src/gui/rendering/fuzz/WmsFuzz.cpp TEST gui_rendering_tests LIBRARIES hl_gui_rendering)
# The import readers: exchange documents and packages, the former product's
# project files and quantity workbooks.
foreach(reader ExchangeXml FormerProductArchive QuantityWorkbook)
  string(REGEX REPLACE "([a-z])([A-Z])" "\\1_\\2" target ${reader})
  string(TOLOWER ${target} target)
  hl_add_fuzz_target(${target}_fuzz src/importexport/fuzz/${reader}Fuzz.cpp TEST importexport_tests
    LIBRARIES hl_importexport)
endforeach()
if(TARGET importexport_tests)
  target_include_directories(importexport_tests PRIVATE ${CMAKE_SOURCE_DIR}/src/importexport/fuzz)
endif()

# The schedule interchange XML reader; its seed corpus runs in importexport_tests.
include(${CMAKE_CURRENT_LIST_DIR}/FuzzScheduleXml.cmake)
