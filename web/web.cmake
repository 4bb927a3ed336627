# The web build (emscripten): the same engine and game sources as the desktop, less the SDL back
# end, with the few files that call desktop libraries (libpng, SQLite, libcurl, FluidSynth) replaced
# by their namesakes under web/ports/ (web/ports/game/song/song_synth.cpp stands in for
# game/song/song_synth.cpp). Header-only libraries come from Debian's /usr/include through links in
# the build folder, so the rest of the host's headers stay out of the compiler's view.
set(GLYPH_WEB_HOST_INCLUDE ${CMAKE_BINARY_DIR}/host_include)
file(MAKE_DIRECTORY ${GLYPH_WEB_HOST_INCLUDE})
foreach(header nlohmann xxhash.h fast_float stb)
  if(NOT EXISTS /usr/include/${header})
    message(FATAL_ERROR "web build: /usr/include/${header} is missing (scripts/setup installs it)")
  endif()
  file(CREATE_LINK /usr/include/${header} ${GLYPH_WEB_HOST_INCLUDE}/${header} SYMBOLIC)
endforeach()

# Threads run on the page's workers; exceptions are caught as on the desktop.
set(GLYPH_WEB_FLAGS -pthread -fexceptions)
add_compile_options(-Wno-deprecated-experimental-coroutine)  # libc++ 13 has only <experimental/coroutine>
add_compile_options(${GLYPH_WEB_FLAGS})
add_link_options(${GLYPH_WEB_FLAGS})

file(GLOB_RECURSE GLYPH_WEB_PORTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/ports/*.cpp)
# Drops from `list_name` every source a port stands in for, and adds those ports.
function(glyph_web_apply_ports list_name)
  set(sources ${${list_name}})
  foreach(port ${GLYPH_WEB_PORTS})
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR}/web/ports ${port})
    list(FIND sources ${CMAKE_SOURCE_DIR}/${relative} at)
    if(at GREATER -1)
      list(REMOVE_AT sources ${at})
      list(APPEND sources ${port})
    endif()
  endforeach()
  set(${list_name} ${sources} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*.cpp)
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "/engine/backend/sdl/")
glyph_web_apply_ports(ENGINE_SOURCES)
add_library(glyph_engine STATIC ${ENGINE_SOURCES})
glyph_target_defaults(glyph_engine)
target_include_directories(glyph_engine SYSTEM PUBLIC ${GLYPH_WEB_HOST_INCLUDE})
target_compile_definitions(glyph_engine PRIVATE GLYPH_SOURCE_CONTENT_DIR="${GLYPH_SOURCE_CONTENT_DIR}")
set_source_files_properties(${CMAKE_SOURCE_DIR}/engine/version.cpp PROPERTIES
  COMPILE_DEFINITIONS "GLYPH_VERSION=\"${PROJECT_VERSION}\"")

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp)
glyph_web_apply_ports(GAME_SOURCES)
# The analytics store is linked per program: the page's is SQLite compiled from its C source, which
# make web fetches into the build folder (web/sqlite_source.sh), under the desktop's own
# sqlite_db.cpp; the command line for node keeps none (the port that says so: on the machine's own
# files the store hung at its first write) and neither does the page without that source.
list(REMOVE_ITEM GAME_SOURCES ${CMAKE_SOURCE_DIR}/web/ports/game/analytics/sqlite_db.cpp)
add_library(glyph_store_none STATIC ${CMAKE_SOURCE_DIR}/web/ports/game/analytics/sqlite_db.cpp)
glyph_target_defaults(glyph_store_none)
set(GLYPH_WEB_SQLITE ${CMAKE_BINARY_DIR}/sqlite)
set(GLYPH_WEB_PAGE_STORE glyph_store_none)
if(EXISTS ${GLYPH_WEB_SQLITE}/sqlite3.c)
  add_library(glyph_store_sqlite STATIC ${CMAKE_SOURCE_DIR}/game/analytics/sqlite_db.cpp ${GLYPH_WEB_SQLITE}/sqlite3.c)
  glyph_target_defaults(glyph_store_sqlite)
  target_include_directories(glyph_store_sqlite SYSTEM PRIVATE ${GLYPH_WEB_SQLITE})
  set_source_files_properties(${GLYPH_WEB_SQLITE}/sqlite3.c PROPERTIES
    COMPILE_DEFINITIONS "SQLITE_THREADSAFE=1;SQLITE_OMIT_LOAD_EXTENSION"
    COMPILE_OPTIONS "-w")  # third-party code: its warnings are not ours
  set(GLYPH_WEB_PAGE_STORE glyph_store_sqlite)
else()
  message(STATUS "web: no SQLite source in ${GLYPH_WEB_SQLITE} (make web fetches it): the page keeps no analytics store")
endif()
add_library(glyph_game STATIC ${GAME_SOURCES})
glyph_target_defaults(glyph_game)
target_link_libraries(glyph_game PUBLIC glyph_engine)
# The web's HTTP exchange is written in JavaScript beside its port.
set(GLYPH_WEB_HTTP_JS ${CMAKE_SOURCE_DIR}/web/ports/game/analytics/http_client.js)
target_link_options(glyph_game INTERFACE "SHELL:--js-library ${GLYPH_WEB_HTTP_JS}")

# glyphrun for node: the command line of the desktop's glyphrun (simulate, songs, paths) on the
# machine's own files (NODERAWFS), one .js with its .wasm beside it.
file(GLOB GLYPHRUN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/glyphrun/*.cpp)
add_executable(glyphrun ${GLYPHRUN_SOURCES} ${CMAKE_SOURCE_DIR}/web/music/music_files.cpp)
glyph_target_defaults(glyphrun)
target_link_libraries(glyphrun PRIVATE glyph_game glyph_store_none)
set_target_properties(glyphrun PROPERTIES SUFFIX ".js")
target_link_options(glyphrun PRIVATE -sENVIRONMENT=node,worker -sNODERAWFS=1 -sEXIT_RUNTIME=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=268435456 -sPTHREAD_POOL_SIZE=8 -sTOTAL_STACK=8388608
  -Wno-pthreads-mem-growth --pre-js ${CMAKE_SOURCE_DIR}/web/node_env.js)
set_property(TARGET glyphrun APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/node_env.js ${GLYPH_WEB_HTTP_JS})

# The page: glyphrun play in the page's canvas (engine/backend/web), the content preloaded (levels,
# fonts, pictures). The songs' music is not: each song fetches its compressed music from music/
# when it is first needed (web/page/music_fetch.cpp), the files `make web` made into build/web/music.
add_executable(glyphrun-page ${GLYPHRUN_SOURCES} ${CMAKE_SOURCE_DIR}/web/page/page_hooks.cpp
  ${CMAKE_SOURCE_DIR}/web/page/music_fetch.cpp ${CMAKE_SOURCE_DIR}/web/page/save_transfer.cpp
  ${CMAKE_SOURCE_DIR}/web/page/own_song_hooks.cpp)
glyph_target_defaults(glyphrun-page)
target_link_libraries(glyphrun-page PRIVATE glyph_game ${GLYPH_WEB_PAGE_STORE})
set(GLYPH_WEB_PAGE_FILES "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content")
# music-list.txt names them: a song whose music is not among them (the player's own) is synthesised
# on the page with the files of synth/ (web/synth_source.sh puts them in build/web/synth).
add_custom_target(glyphrun-page-music ALL
  COMMAND sh -c "mkdir -p page/music && if ls music/*.mp3 >/dev/null 2>&1; then cp -u music/*.mp3 page/music/; fi && (cd page/music && ls *.mp3 2>/dev/null || true) > page/music-list.txt"
  COMMAND sh -c "mkdir -p page/synth && cp -u ${CMAKE_SOURCE_DIR}/web/page/synth_worker.js page/synth/ && if [ -d synth ]; then cp -u synth/* page/synth/; fi"
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR} VERBATIM)
set_target_properties(glyphrun-page PROPERTIES OUTPUT_NAME index SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page)
target_link_options(glyphrun-page PRIVATE -sENVIRONMENT=web,worker -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=131072
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=536870912 -sPTHREAD_POOL_SIZE=8 -sTOTAL_STACK=8388608
  -Wno-pthreads-mem-growth -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_glyphrun_state,_glyphrun_controls,_glyphrun_save_path,_glyphrun_import_save,_glyphrun_own_songs_folder,_glyphrun_own_songs,_glyphrun_gate
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8 -sMINIFY_HTML=0
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/page/music_fetch.js" "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/page/shell.html"
  -lidbfs.js "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/page/storage.js" "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/page/save_transfer.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/page/own_songs.js"
  ${GLYPH_WEB_PAGE_FILES})
set_property(TARGET glyphrun-page APPEND PROPERTY LINK_DEPENDS
  "${CMAKE_SOURCE_DIR}/web/page/shell.html;${CMAKE_SOURCE_DIR}/web/page/music_fetch.js;${CMAKE_SOURCE_DIR}/web/page/storage.js;${CMAKE_SOURCE_DIR}/web/page/save_transfer.js;${CMAKE_SOURCE_DIR}/web/page/own_songs.js;${GLYPH_WEB_HTTP_JS}")

# The page's frame timed in the browser (web/bench/frame_bench.js runs it beside the desktop's
# frame benchmark): built on demand, not by `make web`.
add_executable(glyphrun-frame-bench EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/web/bench/frame_bench.cpp
  ${CMAKE_SOURCE_DIR}/web/music/music_files.cpp)
glyph_target_defaults(glyphrun-frame-bench)
target_link_libraries(glyphrun-frame-bench PRIVATE glyph_game glyph_store_none)
set_target_properties(glyphrun-frame-bench PROPERTIES OUTPUT_NAME index SUFFIX ".html"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
# Asyncify as the page has it: its code is what the page's frames run.
target_link_options(glyphrun-frame-bench PRIVATE -sENVIRONMENT=web,worker -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=131072
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=536870912 -sPTHREAD_POOL_SIZE=8 -sTOTAL_STACK=8388608 -Wno-pthreads-mem-growth -sMINIFY_HTML=0
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/bench/frame_bench.html"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/bench/frame_bench_pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content")
set_property(TARGET glyphrun-frame-bench APPEND PROPERTY LINK_DEPENDS
  "${CMAKE_SOURCE_DIR}/web/bench/frame_bench.html;${CMAKE_SOURCE_DIR}/web/bench/frame_bench_pre.js")
