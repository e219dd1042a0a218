# The printouts: the twips page over QPainter, the report, the table and
# graph printouts, and PDF files. Added to hydrolark_output by its
# CMakeLists.txt.
target_sources(hydrolark_output PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/graph_printout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pdf_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/print_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/report.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table_printout.cpp
)

if(BUILD_TESTING)
# The printouts are read back from real PDFs with poppler's pdftotext, which
# gives every word's position on the page.
find_program(HYDROLARK_PDFTOTEXT pdftotext)
add_executable(print_tests
  ${CMAKE_CURRENT_LIST_DIR}/tests/print_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/more_report_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/offscreen_test_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/pdf_words.cpp
)
target_link_libraries(print_tests PRIVATE hydrolark_output GTest::gtest)
target_compile_definitions(print_tests PRIVATE
  HYDROLARK_PDFTOTEXT="${HYDROLARK_PDFTOTEXT}")
gtest_discover_tests(print_tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()
