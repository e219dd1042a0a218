# Installation where the freedesktop and Debian conventions expect it, for
# the Debian package (debian/, scripts/package.sh) and for installs by hand:
# the programs in bin/, the help
# file in share/hydrolark/, the desktop entry, AppStream metainfo, the
# ".hyk" MIME type, hicolor icons, manual pages and bash completion.
include(GNUInstallDirs)
# Debian names the documentation folder after the package, in lower case.
set(HYDROLARK_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/hydrolark)

set(HYDROLARK_APP_ID io.github.hydrolark.Hydrolark)
set(HYDROLARK_MIME_ICON application-x-hydrolark)
set(packaging ${CMAKE_CURRENT_LIST_DIR})
set(generated ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${generated})

foreach(program hydrolark hydrolark-cli)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
# The command line's modules (its commands on Qt, the PDF commands'
# drawing), which the program loads from here.
foreach(module hydrolark-cli-commands hydrolark-cli-pdf)
  if(TARGET ${module})
    get_target_property(module_dir ${module} HYDROLARK_INSTALL_DIR)
    install(TARGETS ${module} LIBRARY DESTINATION ${module_dir})
  endif()
endforeach()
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
# The bash completion, which the build writes from the command line's table
# of options (script/option_table.h).
if(TARGET hydrolark_cli_completion)
  get_target_property(cli_completion hydrolark_cli_completion HYDROLARK_FILE)
  install(FILES ${cli_completion}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME hydrolark-cli)
  if(TARGET hydrolark-cli)
    # The completion and the manual page know every command, option and choice.
    add_test(NAME cli_options_documented
             COMMAND bash ${packaging}/tests/cli_options_test.sh $<TARGET_FILE:hydrolark-cli>
                     ${cli_completion} ${packaging}/man/hydrolark-cli.1)
  endif()
  # What Tab offers, through bash-completion's framework.
  add_test(NAME cli_completion_offers
           COMMAND bash ${packaging}/tests/completion_test.sh ${cli_completion})
endif()

# The About box's version form, which the package and the metainfo repeat.
add_test(NAME package_version_agrees
         COMMAND bash ${packaging}/tests/version_test.sh
                 ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}${PROJECT_VERSION_PATCH}
                 ${HYDROLARK_SOURCE_ROOT}/debian/changelog
                 ${packaging}/${HYDROLARK_APP_ID}.metainfo.xml)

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
foreach(source IN ITEMS packaging/man/hydrolark.1 packaging/man/hydrolark-cli.1 debian/changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(
    OUTPUT ${generated}/${name}.gz
    COMMAND ${HYDROLARK_GZIP} -9nc ${HYDROLARK_SOURCE_ROOT}/${source} > ${generated}/${name}.gz
    DEPENDS ${HYDROLARK_SOURCE_ROOT}/${source}
    VERBATIM)
  list(APPEND compressed ${generated}/${name}.gz)
endforeach()
add_custom_target(hydrolark_manuals ALL DEPENDS ${compressed})
install(FILES ${generated}/hydrolark.1.gz ${generated}/hydrolark-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${generated}/changelog.gz DESTINATION ${HYDROLARK_DOCDIR})

# The licence, in Debian's machine-readable copyright format.
install(FILES ${HYDROLARK_SOURCE_ROOT}/debian/copyright DESTINATION ${HYDROLARK_DOCDIR})
