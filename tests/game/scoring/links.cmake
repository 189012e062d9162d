set(EXTRA_LINKS game_ui game_shop eng_view eng_haptics)
