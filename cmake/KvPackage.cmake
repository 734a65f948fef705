# Installing the game where a Linux desktop finds it (the program in the
# games folder, its desktop entry, its icon in every size in the hicolor
# theme, its manual page, its description for software centres, its
# copyright and changelog), and CPack's Debian package of the same.
if(NOT TARGET kv_platform OR WIN32 OR EMSCRIPTEN)
  return()
endif()
include(GNUInstallDirs)

# Folders open to read for all and to write for root alone, whatever the
# umask of whoever builds: dpkg makes a package's missing folders as the
# package has them, and a world-writable icon folder would be anyone's.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/KvPackageFolders.cmake)
# Every folder the game installs into (a folder left out here comes out
# 0700 under umask 077, which the install test catches).
set(kv_own_folders games ${CMAKE_INSTALL_DATADIR}/applications ${CMAKE_INSTALL_DATADIR}/metainfo
  ${CMAKE_INSTALL_DATADIR}/doc/korvandel ${CMAKE_INSTALL_MANDIR}/man6)
foreach(size ${KV_ICON_SIZES})
  list(APPEND kv_own_folders ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(CODE "set(kv_own_folders \"${kv_own_folders}\")")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/KvInstallFolders.cmake)

install(TARGETS korvandel RUNTIME DESTINATION games)
# Without the compiler's note of itself (.comment), as Debian's own
# programs are installed.
install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/korvandel\" COMMAND_ERROR_IS_FATAL ANY)")
install(FILES ${KV_ASSETS}/korvandel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KV_ASSETS}/org.example.korvandel.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${KV_ASSETS}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/korvandel)

# The manual page and the changelog go compressed, without a time stamp, as
# Debian has them.
set(kv_docs)
foreach(doc korvandel.6 changelog)
  set(out ${CMAKE_BINARY_DIR}/docs/${doc}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy ${KV_ASSETS}/${doc} ${CMAKE_BINARY_DIR}/docs/${doc}
    COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/docs/${doc}
    DEPENDS ${KV_ASSETS}/${doc} VERBATIM)
  list(APPEND kv_docs ${out})
endforeach()
add_custom_target(kv_docs ALL DEPENDS ${kv_docs})
install(FILES ${CMAKE_BINARY_DIR}/docs/korvandel.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/docs/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/korvandel)
foreach(size ${KV_ICON_SIZES})
  install(FILES ${KV_ASSETS}/icons/korvandel-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME korvandel.png)
endforeach()

install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/KvInstallFolders.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvandel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "single-player action-puzzle game in a secret facility")
set(CPACK_PACKAGE_DESCRIPTION
  "Steer an agent through a facility of lifts, platforms and patrolling robots,\nsearch its furniture for twelve puzzle pieces and open the master lock\nbefore the mission clock runs out. Everything is drawn and synthesized\nwhile you play.")
set(CPACK_PACKAGE_CONTACT "The KORVANDEL crew <korvandel@example.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_STRIP_FILES ON)
# The libraries' packages from what the program links; the font by name,
# since it is found at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-open-sans")
include(CPack)
