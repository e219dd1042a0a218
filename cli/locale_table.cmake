# The system locale's number symbols without Qt (locale_symbols.h), for the
# commands that can answer without loading Qt Core. The symbols come from a
# table that hydrolark_locale_table, built here against the same Qt, writes
# by asking Qt itself; the library linking it needs nothing but the standard
# library.
add_executable(hydrolark_locale_table locale_table_main.cpp)
target_link_libraries(hydrolark_locale_table PRIVATE hydrolark_core)
hydrolark_layer_includes(hydrolark_locale_table cli)

set(locale_table_inc ${CMAKE_CURRENT_BINARY_DIR}/locale_table.inc)
add_custom_command(OUTPUT ${locale_table_inc}
  COMMAND hydrolark_locale_table ${locale_table_inc}
  DEPENDS hydrolark_locale_table
  COMMENT "Writing the table of locale number symbols"
  VERBATIM)

add_library(hydrolark_locale_symbols STATIC locale_symbols.cpp ${locale_table_inc})
hydrolark_layer_includes(hydrolark_locale_symbols cli)
target_include_directories(hydrolark_locale_symbols PRIVATE ${CMAKE_CURRENT_BINARY_DIR})

if(BUILD_TESTING)
  # Each environment's answer is held to Qt's own, read by the generator in
  # a child process under exactly that environment.
  target_sources(cli_tests PRIVATE tests/locale_symbols_test.cpp)
  target_link_libraries(cli_tests PRIVATE hydrolark_locale_symbols)
  target_compile_definitions(cli_tests PRIVATE
    HYDROLARK_LOCALE_TABLE_PATH="$<TARGET_FILE:hydrolark_locale_table>")
  add_dependencies(cli_tests hydrolark_locale_table)
endif()
