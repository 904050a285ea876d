# Start-up resumes the game saved at the last quit (Save\lastses.zvs) and deletes the file whether or not
# it loads; a damaged one gives the main menu. Either way the run reaches the frame limit and exits 0.
add_executable(zv_saved_game_variants ${CMAKE_SOURCE_DIR}/tests/program/SavedGameVariants.cpp)
target_link_libraries(zv_saved_game_variants PRIVATE zv_game)
set(zv_saved_games_dir "${CMAKE_BINARY_DIR}/saved-game-variants")
add_custom_command(
  OUTPUT "${zv_saved_games_dir}/lastses_good.zvs"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${zv_saved_games_dir}"
  COMMAND zv_saved_game_variants "${ZV_PROGRAM_DIR}" "${zv_saved_games_dir}"
  DEPENDS zv_saved_game_variants sample_data
  COMMENT "Writing saved games for the resume tests")
add_custom_target(saved_game_variants ALL DEPENDS "${zv_saved_games_dir}/lastses_good.zvs")

foreach(variant good cut flipped foreign)
  zv_program_test(startup_resume_${variant} REQUIRE ${zv_media} Data/objects.dat
    ARGS --put "${zv_saved_games_dir}/lastses_${variant}.zvs" Save/lastses.zvs --frames 30 --expect-code 0
    --no-message --expect-missing Save/lastses.zvs -- --no_sound)
endforeach()
