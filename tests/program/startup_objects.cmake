# Start-up's last step: the game reads objects.dat. Without it the program ends with -1, and the only
# message is the database loader's own.
zv_program_test(startup_no_objects REQUIRE ${zv_media} Data/objects.dat
  ARGS --remove Data/objects.dat --expect-code -1 --expect-text "Unable to open game objects file!")
