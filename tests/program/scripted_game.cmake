# The whole game played by the pen from the main menu: the duel sample map, run headless in scratch
# copies of the program folder (scripted_game.sh says what is checked).
set(zv_duel_game "${CMAKE_SOURCE_DIR}/tests/program/duel_game.txt")
set(zv_duel_quit "${CMAKE_SOURCE_DIR}/tests/program/duel_quit.txt")
add_test(NAME program.duel_game_resumed
  COMMAND bash "${CMAKE_SOURCE_DIR}/tests/program/scripted_game.sh" "${ZV_PROGRAM_DIR}"
          "${CMAKE_BINARY_DIR}/program-scratch/duel_game_resumed" "${zv_duel_game}" "${zv_duel_quit}" resume Duel 12 186)
set_tests_properties(program.duel_game_resumed PROPERTIES TIMEOUT 600)
add_test(NAME program.duel_game_unbroken
  COMMAND bash "${CMAKE_SOURCE_DIR}/tests/program/scripted_game.sh" "${ZV_PROGRAM_DIR}"
          "${CMAKE_BINARY_DIR}/program-scratch/duel_game_unbroken" "${zv_duel_game}" "${zv_duel_quit}" whole Duel 12 186)
set_tests_properties(program.duel_game_unbroken PROPERTIES TIMEOUT 600)
