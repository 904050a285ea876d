# Start-up of the built program, run headless in a scratch copy of its folder: one test per row of the
# start-up failure table, the runs that reach the frame loop, and a second start while the first runs.
# Rows that need generated data files are skipped until the builder writes them.
set(zv_run_program "${CMAKE_SOURCE_DIR}/tests/program/run_program.sh")
set(zv_program_scratch "${CMAKE_BINARY_DIR}/program-scratch")
set(zv_media Data/fonts.dat Data/game.gfx Data/game.sfx)

# zv_program_test(NAME [REQUIRE files...] [ARGS run_program options...])
function(zv_program_test name)
  cmake_parse_arguments(ARG "" "" "REQUIRE;ARGS" ${ARGN})
  set(require_args "")
  foreach(f ${ARG_REQUIRE})
    list(APPEND require_args --require ${f})
  endforeach()
  add_test(NAME program.${name}
    COMMAND bash "${zv_run_program}" "${ZV_PROGRAM_DIR}" "${zv_program_scratch}/${name}" ${require_args} ${ARG_ARGS})
  set_tests_properties(program.${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endfunction()

# The failure table: what is missing, and how the program ends.
zv_program_test(startup_no_fonts
  ARGS --remove Data/fonts.dat --expect-code -1 --expect-text "Unable to init text composer!"
  --expect-file ZorVane.cfg)
zv_program_test(startup_no_sprites REQUIRE Data/fonts.dat
  ARGS --remove Data/game.gfx --expect-code -1 --expect-text "Unable to open sprite file!")
zv_program_test(startup_no_sounds REQUIRE Data/fonts.dat Data/game.gfx
  ARGS --remove Data/game.sfx --expect-code -1 --expect-text "Unable to open sound resources file!")
# Without the sound device the sound bank is still opened, and still required.
zv_program_test(startup_no_sounds_no_sound_flag REQUIRE Data/fonts.dat Data/game.gfx
  ARGS --remove Data/game.sfx --expect-code -1 --expect-text "Unable to open sound resources file!" -- --no_sound)
zv_program_test(startup_second_instance REQUIRE ${zv_media}
  ARGS --second-instance --expect-code -1 --no-message)
# A folder where the window's lock file cannot be made (a folder with a file in it stands in its place) is
# said so, with the lock file's name.
zv_program_test(startup_lock_not_writable REQUIRE ${zv_media}
  ARGS --lock-blocked --expect-code -1 --expect-text "Startup error: Unable to write to the program folder! ("
  --expect-text "GXLMWND.lock)")

# Runs that reach the frame loop and end at the frame limit; the backlight time-outs are back as the
# device had them (its registry file lives in the program folder).
zv_program_test(startup_runs_sixty_frames REQUIRE ${zv_media}
  ARGS --frames 60 --expect-code 0 --no-message --stderr-lines 0 --expect-file ZorVane.cfg
  --expect-line DeviceRegistry.txt "ControlPanel\\Backlight\\BatteryTimeout=dword:30"
  --expect-line DeviceRegistry.txt "ControlPanel\\Backlight\\ACTimeout=dword:60")
# With the volume at 0 neither the sound device nor game.sfx is needed.
zv_program_test(startup_volume_zero_needs_no_sounds REQUIRE Data/fonts.dat Data/game.gfx
  ARGS --remove Data/game.sfx --volume 0 --frames 60 --expect-code 0 --no-message)

# A window and a sound card that cannot be had: the sound library's own complaints stay off the
# terminal and the game says once that it plays without sound. The window is SDL's offscreen one, so
# these run where no display is.
zv_program_test(startup_no_sound_card REQUIRE ${zv_media}
  ARGS --desktop offscreen --audio no-such-card --frames 30 --expect-code 0 --stderr-lines 1
  --expect-text "No sound device found, so the game plays without sound.")
zv_program_test(startup_sound_library_quiet REQUIRE ${zv_media}
  ARGS --desktop offscreen --audio alsa --frames 30 --expect-code 0 --stderr-lines 1)
# "--no_sound" never opens the card, so it has nothing to say.
zv_program_test(startup_no_sound_flag_quiet REQUIRE ${zv_media}
  ARGS --desktop offscreen --audio alsa --frames 30 --expect-code 0 --stderr-lines 0 -- --no_sound)
