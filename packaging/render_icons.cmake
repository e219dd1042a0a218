# Run at build time by install.cmake with cmake -P: the PNG icons of every
# usual size from the SVG drawings, in a hicolor tree under OUT_DIR.
foreach(size IN LISTS SIZES)
  foreach(pair IN ITEMS "apps;${APP_SVG}" "mimetypes;${MIME_SVG}")
    list(GET pair 0 context)
    list(GET pair 1 svg)
    get_filename_component(name ${svg} NAME_WLE)
    set(dir ${OUT_DIR}/${size}x${size}/${context})
    file(MAKE_DIRECTORY ${dir})
    execute_process(COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --format=png
                            --output=${dir}/${name}.png ${svg}
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "rsvg-convert failed on ${svg} at ${size} px")
    endif()
  endforeach()
endforeach()
file(TOUCH ${STAMP})
