# Unity builds: a target's sources are compiled a few at a time as one unit,
# so the headers they share are parsed, and their templates instantiated,
# once per unit instead of once per source. Sources named under SEPARATE keep
# a unit of their own: they are expensive alone (explicit instantiations,
# Boost.Geometry, logging), and batching them would only make one slow unit.
#
# The units are written here rather than by CMake's UNITY_BUILD, whose units
# include the sources by absolute path: a unit names its sources relative to
# the source root, so the compiler cache still recognises it in a fresh clone
# in another folder.
option(HL_UNITY_BUILD "Compile a few sources of a target as one unit" ON)
set(HL_UNITY_BATCH 4 CACHE STRING "Sources per unit in a unity build")

function(hl_use_unity target)
  cmake_parse_arguments(ARG "" "" "SEPARATE" ${ARGN})
  if(NOT HL_UNITY_BUILD)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(ARG_SEPARATE)
    list(REMOVE_ITEM sources ${ARG_SEPARATE})
  endif()
  list(LENGTH sources count)
  if(count LESS 2)
    return()
  endif()

  set(folder ${CMAKE_CURRENT_BINARY_DIR}/unity/${target})
  set(units)
  set(content)
  set(inBatch 0)
  set(index 0)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${source})
    string(APPEND content "#include \"${relative}\"\n")
    math(EXPR inBatch "${inBatch} + 1")
    math(EXPR count "${count} - 1")
    if(inBatch EQUAL HL_UNITY_BATCH OR count EQUAL 0)
      set(unit ${folder}/unit_${index}.cpp)
      # Rewritten only when its list changes, so nothing rebuilds needlessly.
      file(CONFIGURE OUTPUT ${unit} CONTENT "${content}" @ONLY)
      list(APPEND units ${unit})
      math(EXPR index "${index} + 1")
      set(content)
      set(inBatch 0)
    endif()
  endforeach()

  # The sources stay in the target for editors, compiled through their units.
  set_source_files_properties(${sources} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${units})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  # A fixture in an anonymous namespace is fine in a unit of several files.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()
