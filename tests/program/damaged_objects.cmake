# Start-up on objects.dat files the loader refuses: each ends the program with -1 and the loader's own
# message, through the real start-up path.
add_executable(zv_objects_variants ${CMAKE_SOURCE_DIR}/tests/program/ObjectsVariants.cpp)
target_link_libraries(zv_objects_variants PRIVATE zv_game)
set(zv_objects_variants_dir "${CMAKE_BINARY_DIR}/objects-variants")
add_custom_command(
  OUTPUT "${zv_objects_variants_dir}/objects_bad_templates.dat"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${zv_objects_variants_dir}"
  COMMAND zv_objects_variants "${zv_objects_variants_dir}"
  DEPENDS zv_objects_variants
  COMMENT "Writing damaged objects.dat images for the start-up tests")
add_custom_target(objects_variants ALL DEPENDS "${zv_objects_variants_dir}/objects_bad_templates.dat")

zv_damaged_media_test(startup_objects_bad_version Data/objects.dat
  replace "${zv_objects_variants_dir}/objects_other_version.dat" "Game objects file is corrupted!")
zv_damaged_media_test(startup_objects_header_cut Data/objects.dat truncate 5 "Game objects file is corrupted!")
zv_damaged_media_test(startup_objects_no_avatars Data/objects.dat
  replace "${zv_objects_variants_dir}/objects_header_only.dat" "Unable to load game avatars!")
zv_damaged_media_test(startup_objects_bad_templates Data/objects.dat
  replace "${zv_objects_variants_dir}/objects_bad_templates.dat" "Unable to load game object templates!")
# The enciphered body's first bytes carry the LZ block's head: flipped, nothing unpacks, and the file is
# told as damaged before any section is read. So is a body cut short or with its end marker flipped.
set(zv_objects_corrupted "Game objects file is corrupted!")
zv_damaged_media_test(startup_objects_bit_flipped_head Data/objects.dat flip 7 "${zv_objects_corrupted}")
zv_damaged_media_test(startup_objects_body_cut Data/objects.dat truncate 2000 "${zv_objects_corrupted}")
zv_damaged_media_test(startup_objects_body_cut_by_one Data/objects.dat cut 1 "${zv_objects_corrupted}")
