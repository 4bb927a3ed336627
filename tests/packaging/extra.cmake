# The release as players get it: one version everywhere.
add_test(NAME packaging.version
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/version_test.sh ${CMAKE_BINARY_DIR}/bin ${PROJECT_VERSION}
                 ${CMAKE_BINARY_DIR}/packaging-tests/version)
set_tests_properties(packaging.version PROPERTIES LABELS "cli" TIMEOUT 120)
# The package's changelog and the metadata's releases, made from CHANGELOG.md.
add_test(NAME packaging.release_notes
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/release_notes_test.sh ${PROJECT_SOURCE_DIR}
                 ${CMAKE_BINARY_DIR}/packaging-tests/release-notes)
set_tests_properties(packaging.release_notes PROPERTIES LABELS "cli" TIMEOUT 60)
# The Debian package made from this build, checked, installed into an empty root, played and
# removed. A sanitizer or fuzz build makes no package.
if(NOT GLYPH_SANITIZE AND NOT GLYPH_FUZZ)
  add_test(NAME packaging.deb
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/package_test.sh ${CMAKE_BINARY_DIR}
                   ${CMAKE_BINARY_DIR}/packaging-tests/deb)
  set_tests_properties(packaging.deb PROPERTIES LABELS "cli" TIMEOUT 600)
endif()
