// The manual clock is header-only; this unit keeps the module a library.
