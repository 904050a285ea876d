# Eight kinds of thing (a link, a dangling link, a pipe, a socket, hard links to the window's lock and to a
# data file, an empty folder, an unreadable file) planted at every name the program writes or reads in its
# folder and at the save folder: the program never writes through them or waits on them, and starts,
# plays (an End Turn, a slot saved and loaded) and ends (planted_names.sh says what is checked). The table
# of names comes from the program's own constants.
add_executable(zv_program_folder_names ${CMAKE_SOURCE_DIR}/tests/program/ProgramFolderNames.cpp)
target_link_libraries(zv_program_folder_names PRIVATE zv_game)
add_test(NAME program.planted_names
  COMMAND bash "${CMAKE_SOURCE_DIR}/tests/program/planted_names.sh" "${ZV_PROGRAM_DIR}"
          "${CMAKE_BINARY_DIR}/program-scratch/planted_names" "$<TARGET_FILE:zv_program_folder_names>")
set_tests_properties(program.planted_names PROPERTIES TIMEOUT 2400)
