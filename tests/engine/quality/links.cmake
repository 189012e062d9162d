set(EXTRA_LINKS eng_view)
