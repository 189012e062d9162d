set(EXTRA_LINKS somersault_runner)
