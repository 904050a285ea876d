# An end signal to the running program, and the display server's loss under its window: the program ends
# as a close of the window does, keeping the game being played (end_signals.sh says what is checked).
add_test(NAME program.end_signals
  COMMAND bash "${CMAKE_SOURCE_DIR}/tests/program/end_signals.sh" "${ZV_PROGRAM_DIR}"
          "${CMAKE_BINARY_DIR}/program-scratch/end_signals" "$<TARGET_FILE:zv_saved_game_facts>")
set_tests_properties(program.end_signals PROPERTIES TIMEOUT 600)
