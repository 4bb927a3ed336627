# The layer check: every #include "game/..." against docs/architecture.md's table of allowed
# dependencies (no loops between folders, no allowance left unused), and a test of the check
# itself (it must fail on a forbidden include, a loop and an unused allowance).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME layers.check COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/scripts/check_layers.py
         --root ${CMAKE_SOURCE_DIR})
add_test(NAME layers.check_self_test
         COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/check_layers_test.py ${CMAKE_SOURCE_DIR})
