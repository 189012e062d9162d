set(EXTRA_LINKS game_editor game_meta game_ui game_race game_scoring eng_view eng_physics eng_tween eng_ui eng_haptics eng_anim eng_particles eng_audio)
