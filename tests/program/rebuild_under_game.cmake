# The sample data rebuilt under a running game whose sprite file is mapped: the game runs on
# (rebuild_under_game.sh says what is checked).
add_test(NAME program.rebuild_under_game
  COMMAND bash "${CMAKE_SOURCE_DIR}/tests/program/rebuild_under_game.sh" "${ZV_PROGRAM_DIR}"
          "${CMAKE_BINARY_DIR}/program-scratch/rebuild_under_game" "$<TARGET_FILE:zv_databuilder>")
set_tests_properties(program.rebuild_under_game PROPERTIES TIMEOUT 300)
