# Shared code of other kinds: no components of its own.
