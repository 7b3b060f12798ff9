# Installing the programs like Linux software: the game where Debian puts games,
# the calculator in bin, each with its manual page, desktop entry, AppStream
# metadata and icons. debian/ packages this install; pccheck stays in the build.

set(vistrel_icon_sizes 16 32 48 64 128 256)

install(TARGETS zandole RUNTIME DESTINATION ${VISTREL_GAME_BINDIR})
install(TARGETS ledgerly RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Each program's own copy of the host modules, where it looks:
# <bin>/../lib/<program>/ (literally lib, the program's private folder; the
# game's bin is games, beside bin).
# Only the calculator draws charts, so the game's package needs no cairo.
foreach(program IN ITEMS zandole ledgerly)
  foreach(module IN LISTS VISTREL_HOST_MODULES)
    if(module STREQUAL "plotter" AND NOT program STREQUAL "ledgerly")
      continue()
    endif()
    install(FILES $<TARGET_FILE:${module}> DESTINATION lib/${program})
  endforeach()
endforeach()

# The game's data files, where the installed game looks for them.
install(DIRECTORY ${VISTREL_DATA_DIR}/ DESTINATION ${VISTREL_GAME_DATADIR}
        FILES_MATCHING PATTERN "*.LIB" PATTERN "*.ZDL")
install(FILES docs/man/zandole.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES docs/man/ledgerly.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

foreach(program IN ITEMS zandole ledgerly)
  install(FILES assets/desktop/${program}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES assets/desktop/org.example.vistrel.${program}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  # The 64-pixel icon is also the window's; the other sizes are scaled from it.
  foreach(size IN LISTS vistrel_icon_sizes)
    set(icon assets/desktop/icons/${size}/${program}.png)
    if(size EQUAL 64)
      set(icon assets/desktop/${program}.png)
    endif()
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endforeach()
