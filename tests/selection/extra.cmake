# The player's own songs are checked through the glyphrun binary, as a player drops them in; the
# screen's tests run the whole game with the app tests' fixture and their cache of rendered songs.
add_dependencies(selection_tests glyphrun)
target_sources(selection_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../app/app_fixture.cpp)
target_compile_definitions(selection_tests PRIVATE GLYPH_GLYPHRUN="$<TARGET_FILE:glyphrun>"
                           GLYPH_TEST_SONG_CACHE="${CMAKE_BINARY_DIR}/test-song-cache")
