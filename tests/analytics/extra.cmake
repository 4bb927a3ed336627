# What the analytics tests need beyond GoogleTest: the writer process the crash test kills, the
# report tool, and the command-line tests that run the game and the tool on one data folder.
add_executable(analytics_event_writer ${CMAKE_CURRENT_LIST_DIR}/helpers/event_writer.cpp)
glyph_target_defaults(analytics_event_writer)
target_link_libraries(analytics_event_writer PRIVATE glyph_game)
add_dependencies(analytics_tests analytics_event_writer glyphrun-analytics)
target_compile_definitions(analytics_tests PRIVATE
  GLYPH_ANALYTICS_WRITER="$<TARGET_FILE:analytics_event_writer>"
  GLYPH_ANALYTICS_TOOL="$<TARGET_FILE:glyphrun-analytics>")

set(_tool $<TARGET_FILE:glyphrun-analytics>)
set(_awork ${CMAKE_BINARY_DIR}/analytics-cli)
file(MAKE_DIRECTORY ${_awork})
function(glyph_analytics_cli name)
  add_test(NAME analytics.cli.${name} COMMAND ${CMAKE_COMMAND} ${ARGN} -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../support/run_cli.cmake)
  set_tests_properties(analytics.cli.${name} PROPERTIES LABELS "cli" TIMEOUT 120)
endfunction()
glyph_analytics_cli(help "-DCOMMAND=${_tool}|--help" "-DSTDOUT_REGEX=usage: glyphrun-analytics COMMAND.*report.*export")
glyph_analytics_cli(no_command "-DCOMMAND=${_tool}" -DEXIT_CODE=2 "-DSTDERR_REGEX=a command is needed")
glyph_analytics_cli(unknown_command "-DCOMMAND=${_tool}|frobnicate|--data-dir|${_awork}/none" -DEXIT_CODE=2
                    "-DSTDERR_REGEX=unknown command 'frobnicate'")
glyph_analytics_cli(bad_since "-DCOMMAND=${_tool}|export|--since|yesterday|--data-dir|${_awork}/none" -DEXIT_CODE=2
                    "-DSTDERR_REGEX='yesterday' is not a time")
glyph_analytics_cli(missing_store "-DCOMMAND=${_tool}|report|--data-dir|${_awork}/none" -DEXIT_CODE=1 -DSTDOUT_EMPTY=1
                    "-DSTDERR_REGEX=no analytics store at .*none/analytics.sqlite")

# Through the real binaries: three simulated runs, then the report and the sqlite3 shell.
find_program(GLYPH_SQLITE3 sqlite3)
if(GLYPH_SQLITE3)
  add_test(NAME analytics.cli.simulate_then_report
           COMMAND ${CMAKE_COMMAND} -DGLYPHRUN=$<TARGET_FILE:glyphrun> -DTOOL=${_tool} -DSQLITE3=${GLYPH_SQLITE3}
                   -DDATA=${_awork}/three-runs -P ${CMAKE_CURRENT_LIST_DIR}/simulate_report.cmake)
  set_tests_properties(analytics.cli.simulate_then_report PROPERTIES LABELS "cli" TIMEOUT 300
    ENVIRONMENT "GLYPHRUN_CONTENT_DIR=${GLYPH_SOURCE_CONTENT_DIR}")
else()
  message(STATUS "sqlite3 not found: the store's command-line test is skipped (scripts/setup installs it)")
endif()
