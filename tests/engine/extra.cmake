# The desktop window test: a small program that opens the SDL back end under xvfb-run, draws a
# frame, feeds SDL events and checks the screenshot read back from the window.
add_executable(engine_window_smoke ${CMAKE_CURRENT_LIST_DIR}/window_smoke.cpp)
glyph_target_defaults(engine_window_smoke)
target_link_libraries(engine_window_smoke PRIVATE glyph_engine)
add_test(NAME engine.window.screenshot
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_test.sh $<TARGET_FILE:engine_window_smoke>
                 ${CMAKE_BINARY_DIR}/window-test/window.png)
# The display and GL drivers keep allocations of their own past exit; under the address sanitizer
# this test checks memory errors only (the unit tests check our own code for leaks).
set_tests_properties(engine.window.screenshot PROPERTIES
  LABELS "window" TIMEOUT 120 SKIP_RETURN_CODE 77
  ENVIRONMENT "GLYPHRUN_CONTENT_DIR=${GLYPH_SOURCE_CONTENT_DIR};ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
# The same window where SDL has only its software renderer (no GL at all, so the window's own
# framebuffer too): the frame is painted in memory by the software painter and copied in.
add_test(NAME engine.window.software_screenshot
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_test.sh $<TARGET_FILE:engine_window_smoke>
                 ${CMAKE_BINARY_DIR}/window-test/window-software.png)
set_tests_properties(engine.window.software_screenshot PROPERTIES
  LABELS "window" TIMEOUT 120 SKIP_RETURN_CODE 77
  PASS_REGULAR_EXPRESSION "software renderer.*window checks: [0-9]+ passed, 0 failed"
  ENVIRONMENT "GLYPHRUN_CONTENT_DIR=${GLYPH_SOURCE_CONTENT_DIR};ASAN_OPTIONS=detect_leaks=0:abort_on_error=1;SDL_RENDER_DRIVER=software;SDL_FRAMEBUFFER_ACCELERATION=0")

# The data folder lock's tests start this as the other process that wants the folder.
add_executable(engine_lock_holder ${CMAKE_CURRENT_LIST_DIR}/helpers/lock_holder.cpp)
glyph_target_defaults(engine_lock_holder)
target_link_libraries(engine_lock_holder PRIVATE glyph_engine)
add_dependencies(engine_tests engine_lock_holder)
target_compile_definitions(engine_tests PRIVATE GLYPH_LOCK_HOLDER="$<TARGET_FILE:engine_lock_holder>")
