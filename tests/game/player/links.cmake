set(EXTRA_LINKS eng_view eng_ui eng_physics)
