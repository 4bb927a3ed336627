# The app's tests: the in-process runs share one cache of rendered songs in the build tree; the
# command-line tests run the glyphrun binary (each with its own data folder, kept in the build
# tree so a song renders once per build), the window tests under their own virtual display.
target_sources(app_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/app_fixture.cpp)
target_compile_definitions(app_tests PRIVATE GLYPH_TEST_SONG_CACHE="${CMAKE_BINARY_DIR}/test-song-cache")

set(_glyphrun $<TARGET_FILE:glyphrun>)
set(_work ${CMAKE_BINARY_DIR}/app-cli)
file(MAKE_DIRECTORY ${_work})

function(glyph_app_cli name)
  add_test(NAME app.cli.${name} COMMAND ${CMAKE_COMMAND} ${ARGN} -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../support/run_cli.cmake)
  set_tests_properties(app.cli.${name} PROPERTIES LABELS "cli" TIMEOUT 300
    ENVIRONMENT "GLYPHRUN_CONTENT_DIR=${GLYPH_SOURCE_CONTENT_DIR}")
endfunction()

glyph_app_cli(help "-DCOMMAND=${_glyphrun}|--help" "-DSTDOUT_REGEX=play.*simulate.*screenshot")
glyph_app_cli(simulate_help "-DCOMMAND=${_glyphrun}|simulate|--help" "-DSTDOUT_REGEX=--revive never\\|always")
glyph_app_cli(unknown_command "-DCOMMAND=${_glyphrun}|frobnicate" -DEXIT_CODE=2 "-DSTDERR_REGEX=unknown command 'frobnicate'")
glyph_app_cli(simulate_unknown_song "-DCOMMAND=${_glyphrun}|simulate|--song|Nope" -DEXIT_CODE=2
              "-DSTDERR_REGEX=unknown song 'Nope'")
glyph_app_cli(simulate_needs_a_song "-DCOMMAND=${_glyphrun}|simulate" -DEXIT_CODE=2 "-DSTDERR_REGEX=--song KEY is needed")
glyph_app_cli(play_bad_renderer "-DCOMMAND=${_glyphrun}|play|--renderer|fast" -DEXIT_CODE=2
              "-DSTDERR_REGEX=unknown renderer 'fast' \\(accelerated or own\\)")
glyph_app_cli(simulate_bad_bot "-DCOMMAND=${_glyphrun}|simulate|--song|Level01|--bot|lucky" -DEXIT_CODE=2
              "-DSTDERR_REGEX=unknown bot 'lucky'")
glyph_app_cli(simulate_perfect
  "-DCOMMAND=${_glyphrun}|simulate|--song|Level01|--mode|PATTERN|--data-dir|${_work}/simulate"
  -DSTDOUT_LINES=1
  "-DSTDOUT_REGEX=^\\{\"song\":\"Level01\",\"mode\":\"PATTERN\",\"outcome\":\"cleared\",\"rank\":\"PERFECT\",\"lives\":3,\"score\":[0-9]+,\"best_combo\":[0-9]+,\"coins\":[0-9]+,\"revives\":0,\"obstacles_passed\":[0-9]+,\"obstacles_hit\":0,\"song_seconds\":[0-9.]+,\"wall_seconds\":[0-9.]+,\"ads\":\\{\"rewarded_shown\":0,\"rewarded_rewarded\":0,\"interstitials_shown\":0\\}\\}\n$")
# With the music prepared in the background, a run ends as soon as it is done: the render under way
# stops at its next block and writes nothing, so the cache holds whole song files only.
glyph_app_cli(simulate_prepare_music
  "-DCOMMAND=bash|-c|\"$0\" simulate --song Level01 --prepare-music --data-dir \"$1\" && ls -A \"$1/cache\"|${_glyphrun}|${_work}/prepare-music"
  "-DSTDOUT_REGEX=^\\{\"song\":\"Level01\",[^\n]*\"outcome\":\"cleared\"[^\n]*\n(song-[0-9a-f]+\\.pcm\n)+$")
# With --assist the line says so, right after the mode (plain lines carry no such key).
glyph_app_cli(simulate_assist
  "-DCOMMAND=${_glyphrun}|simulate|--song|Level01|--assist|--data-dir|${_work}/simulate-assist"
  -DSTDOUT_LINES=1 "-DSTDOUT_REGEX=^\\{\"song\":\"Level01\",\"mode\":\"PANEL\",\"assist\":true,\"outcome\":\"cleared\",\"rank\":\"PERFECT\",")
glyph_app_cli(simulate_miss_all
  "-DCOMMAND=${_glyphrun}|simulate|--song|Accord_Quennaro|--bot|miss-all|--revive|never|--data-dir|${_work}/simulate-lost"
  "-DSTDOUT_REGEX=\"outcome\":\"game_over\",\"rank\":\"NONE\",\"lives\":0,.*\"obstacles_hit\":3,")
glyph_app_cli(screenshot_needs_its_options "-DCOMMAND=${_glyphrun}|screenshot|--song|Level01|--at|3" -DEXIT_CODE=2
              "-DSTDERR_REGEX=--song KEY, --at SECONDS and --out FILE.png are needed")
glyph_app_cli(screenshot
  "-DCOMMAND=${_glyphrun}|screenshot|--song|Level01|--at|12|--out|${_work}/screenshot.png|--data-dir|${_work}/screenshot"
  "-DSTDOUT_REGEX=wrote .*screenshot.png" "-DMAKES_PNG=${_work}/screenshot.png")
# The data folder has one writer: while another process holds its lock, a run refuses to start
# (the demo of a game with no display too), saying why.
glyph_app_cli(simulate_data_folder_in_use
  "-DCOMMAND=flock|${_work}/in-use/glyphrun.lock|${_glyphrun}|simulate|--song|Level01|--data-dir|${_work}/in-use"
  -DEXIT_CODE=1 -DSTDOUT_EMPTY=1 -DSTDERR_LINES=1
  "-DSTDERR_REGEX=^glyphrun simulate: the game is already running with this data folder \\(.*in-use\\)
$")
glyph_app_cli(no_display_data_folder_in_use
  "-DCOMMAND=flock|${_work}/in-use-demo/glyphrun.lock|${_glyphrun}|--data-dir|${_work}/in-use-demo"
  -DEXIT_CODE=1 "-DSTDERR_REGEX=glyphrun play: the game is already running with this data folder")
set_property(TEST app.cli.no_display_data_folder_in_use APPEND PROPERTY ENVIRONMENT "DISPLAY=:9876")
file(MAKE_DIRECTORY ${_work}/in-use ${_work}/in-use-demo)
# An empty folder (an unset shell variable) is an error, never the player's own folder.
glyph_app_cli(simulate_empty_data_dir "-DCOMMAND=${_glyphrun}|simulate|--song|Level01|--data-dir="
  -DEXIT_CODE=2 "-DSTDERR_REGEX=^glyphrun: --data-dir is empty")
# A run whose progress cannot be saved (here a file-size limit: every write fails as on a full
# disk, and the limit's signal must not kill the process) prints its line and exits 1.
glyph_app_cli(simulate_save_fails
  "-DCOMMAND=bash|-c|ulimit -f 0 && exec \"$0\" simulate --song Level01 --data-dir \"$1\"|${_glyphrun}|${_work}/save-fails"
  -DEXIT_CODE=1 -DSTDOUT_LINES=1 "-DSTDOUT_REGEX=\"outcome\":\"cleared\""
  "-DSTDERR_REGEX=glyphrun simulate: the run's progress could not be saved: .*File too large")

# Without a display the game says so and plays the headless demo: the first song, the perfect bot.
glyph_app_cli(no_display "-DCOMMAND=${_glyphrun}|--data-dir|${_work}/no-display" -DSTDOUT_LINES=2
  "-DSTDOUT_REGEX=^glyphrun: no display \\(.*\\): running the headless demo instead\n\\{\"song\":\"Level01\",\"mode\":\"PANEL\",\"outcome\":\"cleared\",\"rank\":\"PERFECT\",\"lives\":3,")
set_property(TEST app.cli.no_display APPEND PROPERTY ENVIRONMENT "DISPLAY=:9876")
set_property(TEST app.cli.no_display PROPERTY ENVIRONMENT_MODIFICATION "WAYLAND_DISPLAY=unset:")

# The window: the song list, a song going straight in with the perfect bot (painted as the machine
# chooses, which under Xvfb is the game's own painter, and by SDL's accelerated renderer), and the
# ad sample with a scripted click on its banner button.
foreach(case list song song_accelerated adsample)
  if(case STREQUAL "list")
    set(_args "")
  elseif(case STREQUAL "song")
    set(_args --song Level01 --bot perfect)
  elseif(case STREQUAL "song_accelerated")
    set(_args --song Level01 --bot perfect --renderer accelerated)
  else()
    set(_args --scene AdSample --click-after 0.3 BannerBottomButton)
  endif()
  add_test(NAME app.window.${case}
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_test.sh ${_glyphrun} ${_work}/window-${case}.png
                   --data-dir ${_work}/window ${_args})
  # The display and GL drivers keep allocations of their own past exit; under the address
  # sanitizer this test checks memory errors only (the unit tests check our own code for leaks).
  set_tests_properties(app.window.${case} PROPERTIES LABELS "window" TIMEOUT 300 SKIP_RETURN_CODE 77
    RESOURCE_LOCK app-window-data
    ENVIRONMENT "GLYPHRUN_CONTENT_DIR=${GLYPH_SOURCE_CONTENT_DIR};ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
endforeach()

# The player's path through the window, driven by real pointer and key events (xdotool) and read
# back from the game's trace and the screen: RETRY from every panel that shows it, R on the final
# panel, the question before Escape quits the song list, the hearts after a revive, no cross
# on the press that starts or continues a run, and a practice started from the song list.
foreach(case retry_game_over retry_result retry_pause retry_key quit_asks hearts_and_cross practice_from_selection)
  add_test(NAME app.window.path.${case}
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_path_test.sh ${case} ${_glyphrun} ${_work}/window-path)
  set_tests_properties(app.window.path.${case} PROPERTIES LABELS "window" TIMEOUT 300 SKIP_RETURN_CODE 77
    RESOURCE_LOCK app-window-path-data
    ENVIRONMENT "GLYPHRUN_CONTENT_DIR=${GLYPH_SOURCE_CONTENT_DIR};ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
endforeach()
# Runs played by hand in the window, kept as replays that glyphrun replay plays to the trace's line.
foreach(case replay_of_window_runs replay_of_a_practice_run)
  add_test(NAME app.window.path.${case}
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_path_test.sh ${case} ${_glyphrun} ${_work}/window-path)
  set_tests_properties(app.window.path.${case} PROPERTIES LABELS "window" TIMEOUT 300 SKIP_RETURN_CODE 77
    ENVIRONMENT "GLYPHRUN_CONTENT_DIR=${GLYPH_SOURCE_CONTENT_DIR};ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
endforeach()
# F11 on a bare X server (no window manager) larger than the window.
add_test(NAME app.window.path.fullscreen_without_wm
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/window_path_test.sh fullscreen_without_wm ${_glyphrun} ${_work}/window-path)
set_tests_properties(app.window.path.fullscreen_without_wm PROPERTIES LABELS "window" TIMEOUT 300 SKIP_RETURN_CODE 77
  RESOURCE_LOCK app-window-path-data
  ENVIRONMENT "XVFB_SCREEN=1920x1080x24;GLYPHRUN_CONTENT_DIR=${GLYPH_SOURCE_CONTENT_DIR};ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")

# Every shipped song x mode x bot against the lines recorded before the engine and the game's
# folders were reworked: a change that must not move a run's result fails here.
add_test(NAME app.cli.simulate_golden
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/simulate_golden.sh ${_glyphrun} ${_work}/golden
                 --check ${CMAKE_CURRENT_LIST_DIR}/../fixtures/simulate_golden.jsonl)
set_tests_properties(app.cli.simulate_golden PROPERTIES LABELS "cli" TIMEOUT 600 PROCESSORS 3
  ENVIRONMENT "GLYPHRUN_CONTENT_DIR=${GLYPH_SOURCE_CONTENT_DIR}")

# The whole app from the splash: a new data folder is a first start (the tutorial, then the first
# song); the same folder again is a later one (the selection scene picks the song).
add_test(NAME app.cli.from_start_new_folder COMMAND ${CMAKE_COMMAND} -E rm -rf ${_work}/from-start)
set_tests_properties(app.cli.from_start_new_folder PROPERTIES FIXTURES_SETUP app-from-start)
glyph_app_cli(from_start_first
  "-DCOMMAND=${_glyphrun}|simulate|--from-start|--data-dir|${_work}/from-start" -DSTDOUT_LINES=1
  "-DSTDOUT_REGEX=^\\{\"song\":\"Level01\",\"mode\":\"PANEL\",\"outcome\":\"cleared\",.*,\"scenes\":\\[\"Splash\",\"LoadingScene\",\"Tutorial\",\"LoadingScene\",\"Level1\"\\]\\}\n$")
set_tests_properties(app.cli.from_start_first PROPERTIES FIXTURES_REQUIRED app-from-start FIXTURES_SETUP app-from-start-first)
glyph_app_cli(from_start_later
  "-DCOMMAND=${_glyphrun}|simulate|--from-start|--song|Vidodi_Quennaro|--data-dir|${_work}/from-start" -DSTDOUT_LINES=1
  "-DSTDOUT_REGEX=^\\{\"song\":\"Vidodi_Quennaro\",\"mode\":\"PANEL\",\"outcome\":\"cleared\",.*,\"scenes\":\\[\"Splash\",\"LoadingScene\",\"LevelSelect\",\"LoadingScene\",\"Level2\"\\]\\}\n$")
set_tests_properties(app.cli.from_start_later PROPERTIES FIXTURES_REQUIRED app-from-start-first)
# A run that cannot end in time says so and fails.
glyph_app_cli(simulate_timeout
  "-DCOMMAND=${_glyphrun}|simulate|--song|Level01|--max-seconds|5|--data-dir|${_work}/simulate-timeout" -DEXIT_CODE=1
  "-DSTDOUT_REGEX=\"outcome\":\"timeout\"" "-DSTDERR_REGEX=did not end within 5 simulated seconds")
glyph_app_cli(simulate_bad_max_seconds "-DCOMMAND=${_glyphrun}|simulate|--song|Level01|--max-seconds|0" -DEXIT_CODE=2
  "-DSTDERR_REGEX=--max-seconds: a number of seconds above 0")
# The folders in use, as one JSON line.
glyph_app_cli(paths "-DCOMMAND=${_glyphrun}|paths|--data-dir|${_work}/paths-data" -DSTDOUT_LINES=1
  "-DSTDOUT_REGEX=^\\{\"content\":\"${GLYPH_SOURCE_CONTENT_DIR}\",\"data\":\"${_work}/paths-data\"\\}\n$")
# Levels that cannot be played (past the limits, on no line, placing no obstacle, missing, a
# folder) stop simulate and screenshot at once with the level's error.
add_test(NAME app.cli.bad_levels
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/bad_level_test.sh ${_glyphrun} ${GLYPH_SOURCE_CONTENT_DIR} ${_work}/bad-levels)
set_tests_properties(app.cli.bad_levels PROPERTIES LABELS "cli" TIMEOUT 300)

# The installed game: a temporary prefix, run from another folder, uses the prefix's content.
add_test(NAME app.install COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_test.sh ${CMAKE_BINARY_DIR} ${_work}/install)
set_tests_properties(app.install PROPERTIES LABELS "cli" TIMEOUT 300)
# The shipped icon is what `glyphrun icon` paints.
add_test(NAME app.cli.icon_up_to_date COMMAND bash -c
  "'${_glyphrun}' icon --out '${_work}/icon.png' >/dev/null && cmp '${_work}/icon.png' '${GLYPH_SOURCE_CONTENT_DIR}/icons/glyphrun.png'")
set_tests_properties(app.cli.icon_up_to_date PROPERTIES LABELS "cli")
# Under a file-size limit the game is never killed by it: the analytics store's first write (here
# into a data folder whose store was deleted, so it comes before any other write) fails and is
# reported, and the run ends with its line.
glyph_app_cli(simulate_under_a_file_size_limit
  "-DCOMMAND=bash|-c|\"$0\" simulate --song Level01 --data-dir \"$1\" >/dev/null 2>&1 && rm -f \"$1\"/analytics.sqlite* && ulimit -f 16 && exec \"$0\" simulate --song Level01 --data-dir \"$1\"|${_glyphrun}|${_work}/file-size-limit"
  -DSTDOUT_LINES=1 "-DSTDOUT_REGEX=^\\{\"song\":\"Level01\",[^\n]*\"outcome\":\"cleared\"")
# A bot's run recorded, then replayed by the command: the same line but for the machine's time;
# the same file with one byte changed, of another format or on another level is refused.
add_test(NAME app.cli.record_replay
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/record_replay_test.sh ${_glyphrun} ${GLYPH_SOURCE_CONTENT_DIR} ${_work}/record-replay)
set_tests_properties(app.cli.record_replay PROPERTIES LABELS "cli" TIMEOUT 300)
glyph_app_cli(replay_missing_file "-DCOMMAND=${_glyphrun}|replay|/nonexistent/run.glyphreplay" -DEXIT_CODE=1
              "-DSTDERR_REGEX=cannot read the replay /nonexistent/run.glyphreplay")
glyph_app_cli(simulate_practice_bad_speed "-DCOMMAND=${_glyphrun}|simulate|--song|Level01|--practice|--speed|60" -DEXIT_CODE=2
              "-DSTDERR_REGEX=--speed: 50, 75, 90 or 100 \\(percent\\)")
glyph_app_cli(simulate_practice
  "-DCOMMAND=${_glyphrun}|simulate|--song|Level01|--practice|--speed|90|--data-dir|${_work}/practice"
  -DSTDOUT_LINES=1
  "-DSTDOUT_REGEX=^\\{\"song\":\"Level01\",\"mode\":\"PANEL\",\"outcome\":\"cleared\",\"rank\":\"NONE\",\"lives\":3,[^\n]*,\"practice\":\\{\"from\":0.000,\"speed\":90,\"passes\":1\\}\\}\n$")
glyph_app_cli(simulate_practice_loop
  "-DCOMMAND=${_glyphrun}|simulate|--song|Level01|--practice|--from|30|--to|50|--loop|2|--data-dir|${_work}/practice-loop"
  -DSTDOUT_LINES=1
  "-DSTDOUT_REGEX=\"coins\":0,[^\n]*,\"practice\":\\{\"from\":30.000,\"speed\":100,\"passes\":2,\"to\":50.000,\"each_pass\":\\[\\{\"gates\":8,\"missed\":0\\},\\{\"gates\":8,\"missed\":0\\}\\]\\}\\}\n$")
glyph_app_cli(simulate_practice_bad_loop "-DCOMMAND=${_glyphrun}|simulate|--song|Level01|--practice|--loop|0" -DEXIT_CODE=2
              "-DSTDERR_REGEX=--loop: a number of passes from 1 to 1000")
glyph_app_cli(simulate_practice_past_the_end
  "-DCOMMAND=${_glyphrun}|simulate|--song|Level01|--practice|--from|9999|--data-dir|${_work}/practice-end" -DEXIT_CODE=1
  "-DSTDERR_REGEX=a practice starts inside the song: from 0 to before its end at 15[0-9.]+ s")
