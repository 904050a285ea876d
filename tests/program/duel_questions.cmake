# The program's own questions answered by the pen: the duel sample map from the main menu with every
# setting at its default (no ZorVane.cfg), the hero reminder's End Turn question and the questions of the
# map's dwelling, joining group, border guard and fleeing group north of the red castle. The facts of
# the saved games are read back with the game's own loader (duel_questions.sh says what is checked).
add_executable(zv_saved_game_facts ${CMAKE_SOURCE_DIR}/tests/program/SavedGameFacts.cpp)
target_link_libraries(zv_saved_game_facts PRIVATE zv_game)
add_test(NAME program.duel_questions
  COMMAND bash "${CMAKE_SOURCE_DIR}/tests/program/duel_questions.sh" "${ZV_PROGRAM_DIR}"
          "${CMAKE_BINARY_DIR}/program-scratch/duel_questions" "$<TARGET_FILE:zv_saved_game_facts>")
set_tests_properties(program.duel_questions PROPERTIES TIMEOUT 300)
