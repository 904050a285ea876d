# Start-up on damaged sprite, font and sound files: each fails with its own message and exit code -1, whether
# the sprite file is read whole or mapped.
set(zv_damage_media "${CMAKE_SOURCE_DIR}/tests/program/damage_media.sh")

# zv_damaged_media_test(NAME FILE ACTION VALUE TEXT [program arguments...])
function(zv_damaged_media_test name file action value text)
  add_test(NAME program.${name}
    COMMAND bash "${zv_damage_media}" "${ZV_PROGRAM_DIR}" "${CMAKE_BINARY_DIR}/program-scratch/${name}"
            ${file} ${action} ${value} --expect-code -1 --expect-text "${text}" -- --no_sound ${ARGN})
  set_tests_properties(program.${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endfunction()

set(zv_sprites_failed "Unable to open sprite file!")
set(zv_fonts_failed "Unable to init text composer!")
zv_damaged_media_test(startup_sprites_truncated Data/game.gfx truncate 100000 "${zv_sprites_failed}")
zv_damaged_media_test(startup_sprites_truncated_mapped Data/game.gfx truncate 100000 "${zv_sprites_failed}"
  --map_sprite_file)
zv_damaged_media_test(startup_sprites_header_only Data/game.gfx truncate 12 "${zv_sprites_failed}")
zv_damaged_media_test(startup_sprites_count_oversized Data/game.gfx set32 4:2147483647 "${zv_sprites_failed}")
zv_damaged_media_test(startup_sprites_count_oversized_mapped Data/game.gfx set32 4:2147483647
  "${zv_sprites_failed}" --map_sprite_file)
zv_damaged_media_test(startup_sprites_pixels_oversized Data/game.gfx set32 8:4000000000 "${zv_sprites_failed}")
zv_damaged_media_test(startup_fonts_truncated Data/fonts.dat truncate 5000 "${zv_fonts_failed}")
zv_damaged_media_test(startup_fonts_bad_magic Data/fonts.dat flip 0 "${zv_fonts_failed}")
zv_damaged_media_test(startup_fonts_bad_version Data/fonts.dat flip 4 "${zv_fonts_failed}")
# The first bytes of the enciphered body carry the LZ block's head.
zv_damaged_media_test(startup_fonts_bit_flipped_head Data/fonts.dat flip 7 "${zv_fonts_failed}")
zv_damaged_media_test(startup_fonts_oversized_unpack Data/fonts.dat set32 8:4294967295 "${zv_fonts_failed}")
# The sound bank's table is read whole at the start: a bank cut inside it, one whose count is larger than
# the file holds or whose first entry runs past the end names the sound file.
set(zv_sounds_failed "Unable to open sound resources file!")
zv_damaged_media_test(startup_sounds_truncated Data/game.sfx truncate 100000 "${zv_sounds_failed}")
zv_damaged_media_test(startup_sounds_count_only Data/game.sfx truncate 4 "${zv_sounds_failed}")
zv_damaged_media_test(startup_sounds_count_oversized Data/game.sfx set32 0:268435455 "${zv_sounds_failed}")
zv_damaged_media_test(startup_sounds_entry_oversized Data/game.sfx set32 8:4000000000 "${zv_sounds_failed}")
