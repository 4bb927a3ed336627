# What the save codec's tests need beyond GoogleTest: the interop program that runs the standard binary
# serialiser under Mono, the save tool, and a helper process that the crash-safety test kills.

# The interop program is compiled under the name of the library the tests use, so the files it writes
# name "GlyphRunner, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null" and Mono resolves that name
# when it reads ours. The benchmark finds it at <build>/interop/GlyphRunner.exe.
find_program(GLYPH_MCS mcs)
find_program(GLYPH_MONO mono)
if(GLYPH_MCS AND GLYPH_MONO)
  set(GLYPH_INTEROP_EXE ${CMAKE_BINARY_DIR}/interop/GlyphRunner.exe)
  add_custom_command(OUTPUT ${GLYPH_INTEROP_EXE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/interop
    COMMAND ${GLYPH_MCS} -nologo -optimize+ -warnaserror+ -out:${GLYPH_INTEROP_EXE}
            ${CMAKE_CURRENT_LIST_DIR}/interop/SaveInterop.cs
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/interop/SaveInterop.cs
    COMMENT "Compiling the save interop program with mcs"
    VERBATIM)
  add_custom_target(progress_interop ALL DEPENDS ${GLYPH_INTEROP_EXE})
  add_dependencies(progress_tests progress_interop)
  target_compile_definitions(progress_tests PRIVATE
    GLYPH_INTEROP_EXE="${GLYPH_INTEROP_EXE}" GLYPH_MONO="${GLYPH_MONO}")
else()
  message(STATUS "mcs or mono not found: the save interop tests will be skipped "
                 "(scripts/setup installs mono-mcs and mono-runtime)")
endif()

# The crash-safety test's writer: rewrites one save in a loop until it is killed.
add_executable(progress_save_rewriter ${CMAKE_CURRENT_LIST_DIR}/helpers/save_rewriter.cpp)
glyph_target_defaults(progress_save_rewriter)
target_link_libraries(progress_save_rewriter PRIVATE glyph_game)

add_dependencies(progress_tests glyphrun-save progress_save_rewriter)
target_compile_definitions(progress_tests PRIVATE
  GLYPH_SAVE_TOOL="$<TARGET_FILE:glyphrun-save>"
  GLYPH_SAVE_REWRITER="$<TARGET_FILE:progress_save_rewriter>")

# The tool's usage texts, straight through CTest.
add_test(NAME progress.tool.help COMMAND glyphrun-save --help)
set_tests_properties(progress.tool.help PROPERTIES PASS_REGULAR_EXPRESSION "usage: glyphrun-save COMMAND")
foreach(command dump write check)
  add_test(NAME progress.tool.${command}_help COMMAND glyphrun-save ${command} --help)
  set_tests_properties(progress.tool.${command}_help PROPERTIES PASS_REGULAR_EXPRESSION "usage: glyphrun-save ${command}")
endforeach()
add_test(NAME progress.tool.no_command COMMAND glyphrun-save)
set_tests_properties(progress.tool.no_command PROPERTIES WILL_FAIL TRUE)

# Saves written by the standard serialiser (our interop program), kept so they read even without Mono.
target_compile_definitions(progress_tests PRIVATE GLYPH_PROGRESS_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")
