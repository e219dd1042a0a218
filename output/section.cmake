# The cross-section drawing: as plain data, painted onto any device, and as
# picture files. Shared by the section view and the printouts.
target_sources(hydrolark_output PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/section_geometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/section_painter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/section_export.cpp
)

if(BUILD_TESTING)
add_executable(output_section_tests ${CMAKE_CURRENT_LIST_DIR}/tests/section_geometry_test.cpp)
target_link_libraries(output_section_tests PRIVATE hydrolark_output GTest::gtest_main)
gtest_discover_tests(output_section_tests)

# The painted drawing and its files, read back.
add_executable(output_section_picture_tests
  ${CMAKE_CURRENT_LIST_DIR}/tests/section_picture_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/offscreen_test_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/pdf_words.cpp
)
target_link_libraries(output_section_picture_tests PRIVATE hydrolark_output GTest::gtest)
target_compile_definitions(output_section_picture_tests PRIVATE
  HYDROLARK_PDFTOTEXT="${HYDROLARK_PDFTOTEXT}")
gtest_discover_tests(output_section_picture_tests
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()
