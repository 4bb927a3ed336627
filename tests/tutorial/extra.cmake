# The tutorial's tests open the real scene with the app's fixture and its cache of rendered songs.
target_sources(tutorial_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../app/app_fixture.cpp)
target_compile_definitions(tutorial_tests PRIVATE GLYPH_TEST_SONG_CACHE="${CMAKE_BINARY_DIR}/test-song-cache")
