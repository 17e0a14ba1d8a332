// Removed once the generator has sources of its own.
