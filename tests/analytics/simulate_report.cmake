# Three runs of the real game on a fresh data folder (two clears, one miss-all game over), then the
# report tool and the sqlite3 shell read the store the runs wrote. Used by extra.cmake as
#   cmake -DGLYPHRUN=... -DTOOL=... -DSQLITE3=... -DDATA=... -P simulate_report.cmake
file(REMOVE_RECURSE "${DATA}")
set(runs "Level01|perfect" "Vidodi_Quennaro|perfect" "Accord_Quennaro|miss-all")
set(clear_scores "")
foreach(run ${runs})
  string(REPLACE "|" ";" parts "${run}")
  list(GET parts 0 song)
  list(GET parts 1 bot)
  execute_process(COMMAND ${GLYPHRUN} simulate --song ${song} --bot ${bot} --data-dir ${DATA}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "simulate ${song} ${bot} failed (${rc}):\n${out}\n${err}")
  endif()
  string(JSON outcome GET "${out}" outcome)
  string(JSON score GET "${out}" score)
  if(bot STREQUAL "perfect")
    if(NOT outcome STREQUAL "cleared")
      message(FATAL_ERROR "${song}: expected a clear: ${out}")
    endif()
    list(APPEND clear_scores "${song}=${score}")
  elseif(NOT outcome STREQUAL "game_over")
    message(FATAL_ERROR "${song}: expected a game over: ${out}")
  endif()
endforeach()

execute_process(COMMAND ${TOOL} report --json --data-dir ${DATA} RESULT_VARIABLE rc OUTPUT_VARIABLE report ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "report failed (${rc}): ${err}")
endif()
function(expect_member path expected)
  string(JSON value ERROR_VARIABLE missing GET "${report}" ${path})
  if(missing OR NOT value STREQUAL "${expected}")
    message(FATAL_ERROR "report ${path}: '${value}', expected '${expected}'\n${report}")
  endif()
endfunction()
expect_member("events_by_name;fb_analytics_initialize" 3)
expect_member("user_properties;qmr_open_session" 3)
expect_member("events_by_name;song_start" 3)
expect_member("events_by_name;song_result" 2)
expect_member("events_by_name;song_fail" 1)
foreach(entry ${clear_scores})
  string(REPLACE "=" ";" kv "${entry}")
  list(GET kv 0 song)
  list(GET kv 1 score)
  expect_member("clear_scores;${song};0" ${score})
endforeach()

# The sqlite3 shell reads the same store, read-only, with SQL of its own.
execute_process(COMMAND ${SQLITE3} -readonly ${DATA}/analytics.sqlite
  "SELECT name || '=' || count(*) FROM events GROUP BY name ORDER BY name;"
  "SELECT json_extract(params, '$.song_id') || ':' || json_extract(params, '$.score') FROM events WHERE name = 'song_result' ORDER BY id;"
  "SELECT value FROM user_properties WHERE name = 'qmr_open_session';"
  "PRAGMA integrity_check;"
  RESULT_VARIABLE rc OUTPUT_VARIABLE shell ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "sqlite3 failed (${rc}): ${err}")
endif()
# Each run's interstitial trigger asks for one interstitial at start; its "fullads_request" goes
# out before the analytics back end has started (dropped), its success a second later (kept).
set(expected "fb_analytics_initialize=3\nfullads_request_success=3\nsong_fail=1\nsong_result=2\nsong_start=3\n")
foreach(entry ${clear_scores})
  string(REPLACE "=" ":" line "${entry}")
  string(APPEND expected "${line}\n")
endforeach()
string(APPEND expected "3\nok\n")
if(NOT shell STREQUAL expected)
  message(FATAL_ERROR "sqlite3 read:\n${shell}\nexpected:\n${expected}")
endif()
