set(EXTRA_LINKS game_ui eng_view eng_haptics)
