# Installing the programs like Linux software, and the Debian package.
include(GNUInstallDirs)

foreach(program IN ITEMS zandole ledgerly pccheck)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    # Each program's own copy of the window module, where it looks:
    # <bin>/../lib/<program>/ (literally lib, the program's private folder).
    install(FILES $<TARGET_FILE:window> DESTINATION lib/${program})
  endif()
endforeach()

# The game's data files, next to the programs' own share directory, where the
# installed game looks for them (<bin>/../share/zandole).
install(DIRECTORY ${VISTREL_DATA_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zandole
        FILES_MATCHING PATTERN "*.LIB" PATTERN "*.ZDL")
install(FILES docs/man/zandole.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES docs/man/ledgerly.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES assets/desktop/zandole.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
if(EXISTS ${PROJECT_SOURCE_DIR}/assets/desktop/zandole.png)
  install(FILES assets/desktop/zandole.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zandole)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Vistrel developers <vistrel@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "The two programs of a 1990s disk magazine: a card puzzle and a net-worth calculator")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The runtime libraries (SDL2, ncursesw, libadplug, libpng) come from dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
