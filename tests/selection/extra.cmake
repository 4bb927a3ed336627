# The player's own songs are checked through the glyphrun binary, as a player drops them in.
add_dependencies(selection_tests glyphrun)
target_compile_definitions(selection_tests PRIVATE GLYPH_GLYPHRUN="$<TARGET_FILE:glyphrun>")
