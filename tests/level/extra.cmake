# The level designer's subcommands of glyphrun-author, run as a designer runs them.
add_test(NAME author_level_commands
         COMMAND bash ${dir}/author_levels_test.sh $<TARGET_FILE:glyphrun-author> ${CMAKE_SOURCE_DIR})
