# Two programs. glyphrun-author-all holds every command. glyphrun-author, the one designers run,
# holds the commands that need only the song reader and starts in a few milliseconds; it hands
# every other command line to glyphrun-author-all beside it (front_end.cpp says why).
set(_author_dir ${CMAKE_CURRENT_LIST_DIR})
file(GLOB _author_all CONFIGURE_DEPENDS ${_author_dir}/*.cpp)
list(REMOVE_ITEM _author_all ${_author_dir}/front_end.cpp)
add_executable(glyphrun-author-all ${_author_all})
glyph_target_defaults(glyphrun-author-all)
target_link_libraries(glyphrun-author-all PRIVATE glyph_game)

add_executable(glyphrun-author ${_author_dir}/front_end.cpp ${_author_dir}/commands.cpp ${_author_dir}/large_pages.cpp
               ${_author_dir}/command_midi.cpp ${_author_dir}/command_notes.cpp)
glyph_target_defaults(glyphrun-author)
# The front end takes the song reader from the game's and the engine's archives without the shared
# libraries they bring along (graphics, sound, network), and is linked statically where no
# sanitizer needs the shared C library: it starts in 0.8 ms instead of 1.5 (no loader, no
# relocations of libstdc++).
target_link_libraries(glyphrun-author PRIVATE $<TARGET_FILE:glyph_game> $<TARGET_FILE:glyph_engine>
                      nlohmann_json::nlohmann_json Threads::Threads)
add_dependencies(glyphrun-author glyph_game glyph_engine)
if(NOT GLYPH_SANITIZE)
  target_link_options(glyphrun-author PRIVATE -static)
endif()
add_dependencies(glyphrun-author glyphrun-author-all)
install(TARGETS glyphrun-author glyphrun-author-all RUNTIME DESTINATION ${GLYPH_INSTALL_BINDIR})
