// Removed once support code exists.
