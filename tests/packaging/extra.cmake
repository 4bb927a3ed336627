# The release as players get it: one version everywhere.
add_test(NAME packaging.version
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/version_test.sh ${CMAKE_BINARY_DIR}/bin ${PROJECT_VERSION}
                 ${CMAKE_BINARY_DIR}/packaging-tests/version)
set_tests_properties(packaging.version PROPERTIES LABELS "cli" TIMEOUT 120)
