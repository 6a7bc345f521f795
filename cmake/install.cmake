# What `cmake --install build [--prefix DIR]` puts in place: both programs, their manual
# pages and the desktop entry that opens pictures in the window.
include(GNUInstallDirs)
install(TARGETS lumora deweave RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES docs/man/lumora.1 docs/man/deweave.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES docs/lumora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
