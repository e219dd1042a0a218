# The windows' own colours, chosen from the palette they are shown in.
target_sources(hydrolark_output PRIVATE ${CMAKE_CURRENT_LIST_DIR}/screen_colours.cpp)

if(BUILD_TESTING)
add_executable(output_colour_tests ${CMAKE_CURRENT_LIST_DIR}/tests/screen_colours_test.cpp)
target_link_libraries(output_colour_tests PRIVATE hydrolark_output GTest::gtest_main)
gtest_discover_tests(output_colour_tests)
endif()
