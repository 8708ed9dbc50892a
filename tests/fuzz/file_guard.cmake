# Link options of the programs that use the file-system guard
# (file_guard.h): every C library routine it wraps.
set(FILE_GUARD_WRAPPED fopen fclose open rename unlink unlinkat mkdir rmdir mkdtemp)
set(FILE_GUARD_LINK_OPTIONS)
foreach(routine ${FILE_GUARD_WRAPPED})
  list(APPEND FILE_GUARD_LINK_OPTIONS "-Wl,--wrap=${routine}")
endforeach()
