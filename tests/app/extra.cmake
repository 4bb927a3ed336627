# The app's tests: the in-process runs share one cache of rendered songs in the build tree; the
# command-line tests run the glyphrun binary, the window test under its own virtual display.
target_sources(app_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/app_fixture.cpp)
target_compile_definitions(app_tests PRIVATE GLYPH_TEST_SONG_CACHE="${CMAKE_BINARY_DIR}/test-song-cache")
