# Command-line tests of glyphrun-author's song commands and of the songwriter, through CTest.
set(_author $<TARGET_FILE:glyphrun-author>)
set(_fixtures ${PROJECT_SOURCE_DIR}/tests/fixtures/midi)
set(_songs ${PROJECT_SOURCE_DIR}/content/StreamingAssets)
set(_run ${CMAKE_COMMAND} -P ${CMAKE_CURRENT_LIST_DIR}/../support/run_cli.cmake)
set(_work ${CMAKE_BINARY_DIR}/song-cli)
file(MAKE_DIRECTORY ${_work})

function(glyph_song_cli name)
  add_test(NAME song.cli.${name} COMMAND ${CMAKE_COMMAND} ${ARGN} -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../support/run_cli.cmake)
  set_tests_properties(song.cli.${name} PROPERTIES LABELS "cli" TIMEOUT 120)
endfunction()

glyph_song_cli(help "-DCOMMAND=${_author}|--help" "-DSTDOUT_REGEX=midi.*notes.*render")
glyph_song_cli(no_command "-DCOMMAND=${_author}" -DEXIT_CODE=2 -DSTDOUT_EMPTY=1)
glyph_song_cli(unknown_command "-DCOMMAND=${_author}|frobnicate" -DEXIT_CODE=2 -DSTDOUT_EMPTY=1
               "-DSTDERR_REGEX=unknown command 'frobnicate'")
glyph_song_cli(midi_help "-DCOMMAND=${_author}|midi|--help" "-DSTDOUT_REGEX=usage: glyphrun-author midi FILE")
glyph_song_cli(midi_tiny "-DCOMMAND=${_author}|midi|${_fixtures}/tiny.mid" "-DSTDOUT_FILE=${_fixtures}/tiny.midi.json")
glyph_song_cli(midi_song "-DCOMMAND=${_author}|midi|${_songs}/Divevidav.mid"
               "-DSTDOUT_REGEX=^\\{\"format\":1,\"ticksPerQuarter\":480,\"tracks\":\\[\\{\"name\":\"Divevidav\",\"notes\":\\[\\]\\},\\{\"name\":\"Flute\",\"notes\":\\[\\{\"pitch\":")
glyph_song_cli(midi_missing "-DCOMMAND=${_author}|midi|${_work}/no-such-file.mid" -DEXIT_CODE=1 -DSTDOUT_EMPTY=1
               -DSTDERR_LINES=1 "-DSTDERR_REGEX=^glyphrun-author midi: cannot open")
glyph_song_cli(midi_not_midi "-DCOMMAND=${_author}|midi|${_fixtures}/not_midi.mid" -DEXIT_CODE=1 -DSTDOUT_EMPTY=1
               -DSTDERR_LINES=1 "-DSTDERR_REGEX=not a Standard MIDI File")
glyph_song_cli(midi_no_file "-DCOMMAND=${_author}|midi" -DEXIT_CODE=2 -DSTDOUT_EMPTY=1)
glyph_song_cli(notes_help "-DCOMMAND=${_author}|notes|--help" "-DSTDOUT_REGEX=--tab TAB")
glyph_song_cli(notes_tiny "-DCOMMAND=${_author}|notes|${_fixtures}/tiny.mid|--tab|Easy"
               "-DSTDOUT_FILE=${_fixtures}/tiny.notes-easy.json")
glyph_song_cli(notes_tiny_line "-DCOMMAND=${_author}|notes|${_fixtures}/tiny.mid|--tab|Easy|--line|2"
               "-DSTDOUT_FILE=${_fixtures}/tiny.notes-easy-line2.json")
# Regular expressions with square brackets are passed straight to add_test: inside a function's ARGN
# CMake would not split a list at a semicolon that follows an unmatched "[".
add_test(NAME song.cli.notes_song_line COMMAND ${CMAKE_COMMAND}
         "-DCOMMAND=${_author}|notes|${_songs}/Accord_Quennaro.mid|--tab|Expert|--line|3"
         "-DSTDOUT_REGEX=^\\[\\{\"timeAppear\":[0-9.]+,\"nodeID\":[0-9]+,\"duration\":[0-9.]+,\"stringIndex\":3,\"noteOrder\""
         "-DSTDOUT_NOT_REGEX=\"stringIndex\":[0124]" -P ${CMAKE_CURRENT_LIST_DIR}/../support/run_cli.cmake)
set_tests_properties(song.cli.notes_song_line PROPERTIES LABELS "cli" TIMEOUT 120)
glyph_song_cli(notes_bad_tab "-DCOMMAND=${_author}|notes|${_fixtures}/tiny.mid|--tab|SuperEasy" -DEXIT_CODE=2
               -DSTDOUT_EMPTY=1 "-DSTDERR_REGEX=unknown tab 'SuperEasy'")
glyph_song_cli(notes_bad_line "-DCOMMAND=${_author}|notes|${_fixtures}/tiny.mid|--tab|Easy|--line|5" -DEXIT_CODE=2
               -DSTDOUT_EMPTY=1)
glyph_song_cli(notes_missing "-DCOMMAND=${_author}|notes|${_work}/no-such-file.mid|--tab|Easy" -DEXIT_CODE=1
               -DSTDOUT_EMPTY=1 -DSTDERR_LINES=1)
glyph_song_cli(render_help "-DCOMMAND=${_author}|render|--help" "-DSTDOUT_REGEX=--out FILE.wav")
glyph_song_cli(render_tiny "-DCOMMAND=${_author}|render|${_fixtures}/tiny.mid|--out|${_work}/tiny.wav"
               -DSTDOUT_EMPTY=1 "-DSTDERR_REGEX=rendering .*100%.*wrote .*tiny.wav: 5.0 s" "-DMAKES_FILE=${_work}/tiny.wav")
glyph_song_cli(render_not_midi "-DCOMMAND=${_author}|render|${_fixtures}/not_midi.mid|--out|${_work}/bad.wav"
               -DEXIT_CODE=1 -DSTDOUT_EMPTY=1 -DSTDERR_LINES=1)
# The charter's commands: the level the game makes of a player's file, and its figures beside ours.
glyph_song_cli(chart_hard "-DCOMMAND=${_author}|chart|${_fixtures}/Ostinato_Walk.mid|--tab|HARD" -DSTDOUT_LINES=1
               "-DSTDOUT_REGEX=^\\{\"Obstacles\":\\[\\{\"note_data\":\\{\"timeAppear\":0.0,")
glyph_song_cli(chart_unknown_tab "-DCOMMAND=${_author}|chart|${_fixtures}/Ostinato_Walk.mid|--tab|EXTREME" -DEXIT_CODE=2
               -DSTDOUT_EMPTY=1 "-DSTDERR_REGEX=unknown tab 'EXTREME' \\(EASY, MEDIUM or HARD\\)")
glyph_song_cli(chart_not_midi "-DCOMMAND=${_author}|chart|${_fixtures}/not_midi.mid" -DEXIT_CODE=1 -DSTDOUT_EMPTY=1
               -DSTDERR_LINES=1 "-DSTDERR_REGEX=not a Standard MIDI File")
glyph_song_cli(chart_stats "-DCOMMAND=${_author}|chart-stats|${_songs}/Divevidav.mid|${_fixtures}/Slow_Hymn.mid|--content-dir|${PROJECT_SOURCE_DIR}/content"
               -DSTDOUT_LINES=9
               "-DSTDOUT_REGEX=\\| Divevidav.mid \\| HARD \\| chart track \\| [0-9.]+ \\| 5 \\| 13 \\|.*\\| Divevidav.mid \\| EASY \\| designed level \\| 29.0 \\| 4 \\| 11 \\|.*\\| Slow_Hymn.mid \\| EASY \\| melody \\|")
add_test(NAME song.songwriter.up_to_date COMMAND glyphrun-songwriter --check ${_songs})
add_test(NAME song.songwriter.players_files_up_to_date
         COMMAND glyphrun-songwriter --players-files --check ${CMAKE_CURRENT_LIST_DIR}/../fixtures/midi)

# The midi command's streamed JSON against a document of the same notes (song_tests runs it).
target_compile_definitions(song_tests PRIVATE GLYPH_AUTHOR_EXE="$<TARGET_FILE:glyphrun-author>")
add_dependencies(song_tests glyphrun-author)

# Renders on several threads (one render per song, stepping aside, the music prepared after
# start-up): a small binary of its own (the song room, the engine and FluidSynth), so the thread
# sanitizer build stays quick.
file(GLOB _song_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/song/*.cpp)
add_executable(song_thread_tests ${CMAKE_CURRENT_LIST_DIR}/music_preparation_threads.cpp ${_song_sources}
               ${CMAKE_SOURCE_DIR}/game/core/level_limits.cpp ${CMAKE_SOURCE_DIR}/tests/support/midi_builder.cpp)
glyph_target_defaults(song_thread_tests)
target_link_libraries(song_thread_tests PRIVATE glyph_test_support_engine GTest::gtest_main PkgConfig::FLUIDSYNTH)
gtest_discover_tests(song_thread_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
