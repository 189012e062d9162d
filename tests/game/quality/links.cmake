set(EXTRA_LINKS game_world game_ui game_scoring game_player eng_view eng_physics eng_tween eng_ui eng_haptics eng_anim eng_particles eng_audio)
