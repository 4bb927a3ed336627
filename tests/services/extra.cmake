# The services' tests run `glyphrun services` to check it agrees with the container in process.
add_dependencies(services_tests glyphrun)
target_compile_definitions(services_tests PRIVATE GLYPH_GLYPHRUN="$<TARGET_FILE:glyphrun>")

# The main-thread queue under many producer threads: a small binary of its own (engine and the
# queue only), so the thread sanitizer build stays quick.
add_executable(services_thread_tests ${CMAKE_CURRENT_LIST_DIR}/main_thread_queue_threads.cpp
               ${CMAKE_SOURCE_DIR}/game/services/do_on_main_thread.cpp)
glyph_target_defaults(services_thread_tests)
target_link_libraries(services_thread_tests PRIVATE glyph_test_support_engine GTest::gtest_main)
gtest_discover_tests(services_thread_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)

glyph_app_cli(services_help "-DCOMMAND=$<TARGET_FILE:glyphrun>|services|--help" "-DSTDOUT_REGEX=--packages-off")
glyph_app_cli(services_bad_platform "-DCOMMAND=$<TARGET_FILE:glyphrun>|services|--platform|android" -DEXIT_CODE=2
              "-DSTDERR_REGEX=--platform: a whole number")
# A code or a package key the container does not know is refused, not run as the desktop.
glyph_app_cli(services_unknown_platform "-DCOMMAND=$<TARGET_FILE:glyphrun>|services|--platform|99" -DEXIT_CODE=2
              "-DSTDERR_REGEX=--platform: 99 is not a platform code the container knows \\(13, 11, 7, 0, 8\\)")
glyph_app_cli(services_unknown_package "-DCOMMAND=$<TARGET_FILE:glyphrun>|services|--packages-off|qmrironsource,bogus"
              -DEXIT_CODE=2 "-DSTDERR_REGEX=--packages-off: no package is named 'bogus' \\(the packages: QmrIronSource, QmrFirebase_Gen4, QmrAppsflyers\\)")
glyph_app_cli(services_default
  "-DCOMMAND=$<TARGET_FILE:glyphrun>|services" -DSTDOUT_LINES=1
  "-DSTDOUT_REGEX=^\\{\"injected\":\\[\"DoOnMainThread\",.*\\],\"started\":\\[.*\\]\\}\n$")

# The revive by video: with videos a run that misses everything is revived at every game over and
# clears BAD; with no video, or a video that fails to show, the offer runs out and the run ends.
foreach(case "fill|\"outcome\":\"cleared\",\"rank\":\"BAD\",.*\"revives\":[1-9][0-9]*,.*\"ads\":\\{\"rewarded_shown\":[1-9][0-9]*,\"rewarded_rewarded\":[1-9]"
             "nofill|\"outcome\":\"game_over\",\"rank\":\"NONE\",.*\"revives\":0,.*\"ads\":\\{\"rewarded_shown\":0,\"rewarded_rewarded\":0,"
             "fail|\"outcome\":\"game_over\",\"rank\":\"NONE\",.*\"revives\":0,.*\"ads\":\\{\"rewarded_shown\":0,\"rewarded_rewarded\":0,")
  string(FIND "${case}" "|" _bar)
  string(SUBSTRING "${case}" 0 ${_bar} _ads)
  math(EXPR _rest "${_bar} + 1")
  string(SUBSTRING "${case}" ${_rest} -1 _regex)
  glyph_app_cli(simulate_revive_ads_${_ads}
    "-DCOMMAND=${_glyphrun}|simulate|--song|Level01|--bot|miss-all|--revive|always|--ads|${_ads}|--data-dir|${_work}/revive-${_ads}"
    -DSTDOUT_LINES=1 "-DSTDOUT_REGEX=${_regex}")
endforeach()
glyph_app_cli(simulate_bad_ads "-DCOMMAND=${_glyphrun}|simulate|--song|Level01|--ads|maybe" -DEXIT_CODE=2
              "-DSTDERR_REGEX=unknown ads outcome 'maybe'")
