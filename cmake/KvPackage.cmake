# Installing the game where a Linux desktop finds it (the program, its
# desktop entry, its icon in every size in the hicolor theme), and CPack's
# Debian package of the same.
if(NOT TARGET kv_platform OR WIN32 OR EMSCRIPTEN)
  return()
endif()
include(GNUInstallDirs)

install(TARGETS korvandel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${KV_ASSETS}/korvandel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size ${KV_ICON_SIZES})
  install(FILES ${KV_ASSETS}/icons/korvandel-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME korvandel.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvandel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "single-player action-puzzle game in a secret facility")
set(CPACK_PACKAGE_DESCRIPTION
  "Steer an agent through a facility of lifts, platforms and patrolling robots,\nsearch its furniture for twelve puzzle pieces and open the master lock\nbefore the mission clock runs out. Everything is drawn and synthesized\nwhile you play.")
set(CPACK_PACKAGE_CONTACT "KORVANDEL developers <korvandel@example.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries' packages from what the program links; the font by name,
# since it is found at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-open-sans")
include(CPack)
