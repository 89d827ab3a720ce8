# The same sources give the same bytes (tools/make-packages.sh and
# tests/packaging/check-reproducible.sh). Set here rather than as initial
# flags of the toolchain, so that a build folder configured before gets
# them too.
if(MINGW)
  # GNU ld writes the link time into the PE file header and into a DLL's
  # export directory; without it both hold 0.
  add_link_options(LINKER:--no-insert-timestamp)
endif()
