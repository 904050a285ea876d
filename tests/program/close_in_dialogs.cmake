# The window's close while a dialog is open, in a chain of dialogs and in a single one: the program ends
# there, keeping the game being played for the next start (close_in_dialogs.sh says what is checked).
add_test(NAME program.close_in_dialogs
  COMMAND bash "${CMAKE_SOURCE_DIR}/tests/program/close_in_dialogs.sh" "${ZV_PROGRAM_DIR}"
          "${CMAKE_BINARY_DIR}/program-scratch/close_in_dialogs" "$<TARGET_FILE:zv_saved_game_facts>")
set_tests_properties(program.close_in_dialogs PROPERTIES TIMEOUT 300)
