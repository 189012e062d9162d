# The chat service the report tests post to is a small HTTP server of our own (cpp-httplib).
find_package(PkgConfig REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
set(EXTRA_LINKS PkgConfig::HTTPLIB game_ui game_race game_scoring game_world game_player eng_view eng_physics eng_tween eng_ui eng_haptics eng_anim eng_particles eng_audio)
