# Installation where the freedesktop and Debian conventions expect it, and
# the Debian package (scripts/package.sh): the programs in bin/, the help
# file in share/hydrolark/, the desktop entry, AppStream metainfo, the
# ".hyk" MIME type, hicolor icons, manual pages and bash completion.
include(GNUInstallDirs)
# Debian names the documentation folder after the package, in lower case.
set(HYDROLARK_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/hydrolark)

set(HYDROLARK_APP_ID io.github.hydrolark.Hydrolark)
set(HYDROLARK_MIME_ICON application-x-hydrolark)
set(HYDROLARK_MAINTAINER "Hydrolark Developers <hydrolark@example.org>"
    CACHE STRING "Maintainer of the Debian package")
set(packaging ${CMAKE_CURRENT_LIST_DIR})
set(generated ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${generated})

foreach(program hydrolark hydrolark-cli)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
# The module of the command line's PDF commands, which it loads from here.
if(TARGET hydrolark-cli-pdf)
  get_target_property(pdf_module_dir hydrolark-cli-pdf HYDROLARK_INSTALL_DIR)
  install(TARGETS hydrolark-cli-pdf LIBRARY DESTINATION ${pdf_module_dir})
endif()
if(TARGET hydrolark_chm)
  install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/hydrolark.chm
          DESTINATION ${CMAKE_INSTALL_DATADIR}/hydrolark)
endif()

install(FILES ${packaging}/${HYDROLARK_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${packaging}/${HYDROLARK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packaging}/hydrolark-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME hydrolark.xml)
install(FILES ${packaging}/hydrolark-cli.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME hydrolark-cli)
if(TARGET hydrolark-cli)
  # The completion and the manual page know every command, option and choice.
  add_test(NAME cli_options_documented
           COMMAND bash ${packaging}/tests/cli_options_test.sh $<TARGET_FILE:hydrolark-cli>
                   ${packaging}/hydrolark-cli.bash-completion ${packaging}/man/hydrolark-cli.1)
endif()

# Icons: the drawings themselves, and PNGs at the usual sizes made from them.
set(app_svg ${packaging}/icons/${HYDROLARK_APP_ID}.svg)
set(mime_svg ${packaging}/icons/${HYDROLARK_MIME_ICON}.svg)
install(FILES ${app_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${mime_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes)
find_program(HYDROLARK_RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_sizes 16 22 24 32 48 64 128 256)
add_custom_command(
  OUTPUT ${generated}/icons.stamp
  COMMAND ${CMAKE_COMMAND} -DRSVG_CONVERT=${HYDROLARK_RSVG_CONVERT} "-DSIZES=${icon_sizes}"
          -DAPP_SVG=${app_svg} -DMIME_SVG=${mime_svg} -DOUT_DIR=${generated}/icons
          -DSTAMP=${generated}/icons.stamp -P ${packaging}/render_icons.cmake
  DEPENDS ${app_svg} ${mime_svg} ${packaging}/render_icons.cmake
  COMMENT "Rendering the icons"
  VERBATIM)
add_custom_target(hydrolark_icons ALL DEPENDS ${generated}/icons.stamp)
install(DIRECTORY ${generated}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# Manual pages and the Debian changelog, compressed as Debian wants them
# (gzip -n: no name or time stamp inside, so the bytes do not change).
find_program(HYDROLARK_GZIP gzip REQUIRED)
set(compressed)
foreach(source IN ITEMS man/hydrolark.1 man/hydrolark-cli.1 changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(
    OUTPUT ${generated}/${name}.gz
    COMMAND ${HYDROLARK_GZIP} -9nc ${packaging}/${source} > ${generated}/${name}.gz
    DEPENDS ${packaging}/${source}
    VERBATIM)
  list(APPEND compressed ${generated}/${name}.gz)
endforeach()
add_custom_target(hydrolark_manuals ALL DEPENDS ${compressed})
install(FILES ${generated}/hydrolark.1.gz ${generated}/hydrolark-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${generated}/changelog.gz DESTINATION ${HYDROLARK_DOCDIR})

# The licence, in Debian's machine-readable copyright format.
file(READ ${HYDROLARK_SOURCE_ROOT}/LICENSE licence)
string(REGEX REPLACE "^MIT License[\n]+Copyright \\(c\\) [^\n]*[\n]+" "" licence "${licence}")
string(STRIP "${licence}" licence)
string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence "${licence}")
file(WRITE ${generated}/copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: Hydrolark\n\n"
     "Files: *\n"
     "Copyright: 2026 Hydrolark Developers\n"
     "License: Expat\n"
     " ${licence}\n")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${HYDROLARK_SOURCE_ROOT}/LICENSE)
install(FILES ${generated}/copyright DESTINATION ${HYDROLARK_DOCDIR})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hydrolark)
set(CPACK_PACKAGE_VENDOR "Hydrolark Developers")
set(CPACK_PACKAGE_CONTACT "${HYDROLARK_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "open channel and part-full pipe flow calculator")
# Debian wraps nothing: lines of at most 80 characters, one per list item.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Hydrolark computes steady, uniform flow by Manning's equation in rectangular,"
  "trapezoidal and triangular channels, part-full circular pipes and irregular"
  "surveyed sections: the flow or the normal depth with the flow area, wetted"
  "perimeter, hydraulic radius, top width, velocity, Froude number, critical"
  "depth and critical slope, in English or metric units. It makes tables and"
  "graphs over a range of one input, draws the cross-section, prints a report"
  "and keeps projects in .hyk files. The command-line tool hydrolark-cli runs"
  "the same calculations for scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://hydrolark.github.io/")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${HYDROLARK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The help window shows PNG pictures, which Qt reads without a plugin.
# The Python module in the package needs numpy only when a script uses it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2")
if(TARGET hydrolark_python)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "${CPACK_DEBIAN_PACKAGE_RECOMMENDS}, python3, python3-numpy")
endif()
include(CPack)
