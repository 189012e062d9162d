set(EXTRA_LINKS game_core)
