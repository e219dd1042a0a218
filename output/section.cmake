# The cross-section drawing as plain data, shared by the section view and
# the printouts.
target_sources(hydrolark_output PRIVATE ${CMAKE_CURRENT_LIST_DIR}/section_geometry.cpp)

if(BUILD_TESTING)
add_executable(output_section_tests ${CMAKE_CURRENT_LIST_DIR}/tests/section_geometry_test.cpp)
target_link_libraries(output_section_tests PRIVATE hydrolark_output GTest::gtest_main)
gtest_discover_tests(output_section_tests)
endif()
