# hydrolark_compile_chm(TARGET t PROJECT x.hhp SOURCE_DIR dir WORK_DIR dir OUTPUT file
#                       [LICENSE file] [PICTURES file...])
# Compiles a help project with chmcmd at build time. The sources are copied
# into WORK_DIR first, where the drawings (images/*.svg) become PNG pictures,
# since the help window shows PNG but not SVG, and, given LICENSE, the
# licence page is made from that file so that the two never differ.
# PICTURES (pictures taken from the program, kept in docs/images/) join the
# drawings in images/.
find_program(HYDROLARK_CHMCMD chmcmd REQUIRED)
find_program(HYDROLARK_RSVG_CONVERT rsvg-convert REQUIRED)
set(HYDROLARK_COMPILE_CHM_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/compile_chm.cmake)

function(hydrolark_compile_chm)
  cmake_parse_arguments(CHM "" "TARGET;PROJECT;SOURCE_DIR;WORK_DIR;OUTPUT;LICENSE" "PICTURES"
                        ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CHM_SOURCE_DIR}/*)
  set(depends ${sources} ${CHM_PICTURES} ${HYDROLARK_COMPILE_CHM_SCRIPT})
  string(REPLACE ";" "|" pictures "${CHM_PICTURES}")
  if(CHM_LICENSE)
    list(APPEND depends ${CHM_LICENSE})
  endif()
  add_custom_command(
    OUTPUT ${CHM_OUTPUT}
    COMMAND ${CMAKE_COMMAND}
            -DCHMCMD=${HYDROLARK_CHMCMD}
            -DRSVG_CONVERT=${HYDROLARK_RSVG_CONVERT}
            -DPROJECT=${CHM_PROJECT}
            -DSOURCE_DIR=${CHM_SOURCE_DIR}
            -DWORK_DIR=${CHM_WORK_DIR}
            -DOUTPUT=${CHM_OUTPUT}
            -DLICENSE=${CHM_LICENSE}
            -DPICTURES=${pictures}
            -P ${HYDROLARK_COMPILE_CHM_SCRIPT}
    DEPENDS ${depends}
    COMMENT "Compiling help file ${CHM_OUTPUT}"
    VERBATIM)
  add_custom_target(${CHM_TARGET} ALL DEPENDS ${CHM_OUTPUT})
endfunction()
