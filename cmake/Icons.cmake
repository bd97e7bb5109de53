# The program's icons come from icon sets that Debian packages (installed by
# scripts/setup.sh). hl_write_icon_resources reads the table of names and
# pictures and writes a resource file whose entries point at the installed
# pictures, so nothing is copied into the sources.
#
# The Silk set is required: without it the build stops and says what to
# install. The large pictures are optional: when their set is missing, large
# buttons show the small picture and the build says so once.
set(HL_SILK_ICON_DIR /usr/share/icons/silk/16x16 CACHE PATH "16 x 16 pictures of the Silk icon set")
set(HL_TANGO_ICON_DIR /usr/share/icons/Tango/32x32 CACHE PATH "32 x 32 pictures of the Tango icon set")
set(HL_ADWAITA_ICON_DIR /usr/share/icons/Adwaita/48x48/legacy CACHE PATH
    "Full-colour pictures of the Adwaita icon set")

function(hl_write_icon_resources table output)
  if(NOT EXISTS ${HL_SILK_ICON_DIR}/add.png)
    message(FATAL_ERROR "The Silk icon set is missing (no ${HL_SILK_ICON_DIR}/add.png). "
                        "Install the Debian package famfamfam-silk (scripts/setup.sh does), "
                        "or set HL_SILK_ICON_DIR to the folder of its 16 x 16 pictures.")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  file(STRINGS ${table} lines)
  set(entries "")
  set(missingLarge "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(LENGTH fields count)
    if(count LESS 2 OR count GREATER 3)
      message(FATAL_ERROR "${table}: a line needs a name, a Silk picture and at most a large picture: \"${line}\"")
    endif()
    list(GET fields 0 name)
    list(GET fields 1 small)
    set(smallFile ${HL_SILK_ICON_DIR}/${small}.png)
    if(NOT EXISTS ${smallFile})
      message(FATAL_ERROR "${table}: the icon \"${name}\" names the Silk picture \"${small}\", "
                          "which ${HL_SILK_ICON_DIR} does not hold")
    endif()
    string(APPEND entries "  <file alias=\"bitmaps/16x16/${name}.png\">${smallFile}</file>\n")
    if(count EQUAL 3)
      list(GET fields 2 large)
      if(large MATCHES "^tango:(.+)$")
        set(largeFile ${HL_TANGO_ICON_DIR}/${CMAKE_MATCH_1}.png)
      elseif(large MATCHES "^adwaita:(.+)$")
        set(largeFile ${HL_ADWAITA_ICON_DIR}/${CMAKE_MATCH_1}.png)
      else()
        message(FATAL_ERROR "${table}: the large picture of \"${name}\" is neither tango: nor adwaita: (\"${large}\")")
      endif()
      if(EXISTS ${largeFile})
        string(APPEND entries "  <file alias=\"bitmaps/32x32/${name}.png\">${largeFile}</file>\n")
      else()
        list(APPEND missingLarge ${largeFile})
      endif()
    endif()
  endforeach()
  if(missingLarge)
    list(JOIN missingLarge ", " missingText)
    message(WARNING "Large icons missing, large buttons show the small ones: ${missingText}. "
                    "Install the Debian packages tango-icon-theme and adwaita-icon-theme (scripts/setup.sh does).")
  endif()
  set(text "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/resources\">\n${entries}</qresource>\n</RCC>\n")
  # Written only when it changes, so that a new configuration does not
  # rebuild the resources.
  if(EXISTS ${output})
    file(READ ${output} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${output} "${text}")
  endif()
endfunction()
