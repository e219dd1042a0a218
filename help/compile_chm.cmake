# Run by hydrolark_compile_chm (chm.cmake) with cmake -P.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(COPY ${SOURCE_DIR}/ DESTINATION ${WORK_DIR})
if(PICTURES)
  string(REPLACE "|" ";" pictures "${PICTURES}")
  file(COPY ${pictures} DESTINATION ${WORK_DIR}/images)
endif()

file(GLOB_RECURSE drawings ${WORK_DIR}/*.svg)
foreach(svg IN LISTS drawings)
  string(REGEX REPLACE "\\.svg$" ".png" png ${svg})
  execute_process(COMMAND ${RSVG_CONVERT} --format=png --output=${png} ${svg}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "rsvg-convert failed on ${svg}")
  endif()
endforeach()

if(LICENSE)
  file(READ ${LICENSE} LICENSE_TEXT)
  string(REPLACE "&" "&amp;" LICENSE_TEXT "${LICENSE_TEXT}")
  string(REPLACE "<" "&lt;" LICENSE_TEXT "${LICENSE_TEXT}")
  string(REPLACE ">" "&gt;" LICENSE_TEXT "${LICENSE_TEXT}")
  # One paragraph for each block of lines, so that the text wraps in the
  # help window.
  string(STRIP "${LICENSE_TEXT}" LICENSE_TEXT)
  string(REGEX REPLACE "\n[ \t]*\n+" "</p>\n<p>" LICENSE_TEXT "${LICENSE_TEXT}")
  set(LICENSE_TEXT "<p>${LICENSE_TEXT}</p>")
  configure_file(${WORK_DIR}/licence.html.in ${WORK_DIR}/licence.html @ONLY)
endif()

# The project names the file it writes.
file(STRINGS ${WORK_DIR}/${PROJECT} compiled REGEX "^Compiled file=")
string(REGEX REPLACE "^Compiled file=[ ]*" "" compiled "${compiled}")
string(STRIP "${compiled}" compiled)
if(compiled STREQUAL "")
  message(FATAL_ERROR "${PROJECT} names no compiled file")
endif()

# chmcmd reports success even when it writes nothing, and a tab inside a
# [MAP] line silently drops that topic number: both are caught here.
file(STRINGS ${WORK_DIR}/${PROJECT} map_lines REGEX "#define")
foreach(line IN LISTS map_lines)
  if(line MATCHES "\t")
    message(FATAL_ERROR "${PROJECT}: a tab in \"${line}\" would drop the topic number")
  endif()
endforeach()
execute_process(COMMAND ${CHMCMD} --no-html-scan ${PROJECT}
                WORKING_DIRECTORY ${WORK_DIR}
                OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS ${WORK_DIR}/${compiled} OR log MATCHES "Error")
  message(FATAL_ERROR "chmcmd failed on ${PROJECT}:\n${log}")
endif()
file(COPY_FILE ${WORK_DIR}/${compiled} ${OUTPUT})
