# What `cmake --install` puts where, and the Debian package CPack makes of it
# (scripts/package builds and checks it).
include(GNUInstallDirs)

set(POLARINO_APP_ID jp.polarino.Polarino)
set(POLARINO_RELEASE_DATE 2026-12-20)
set(POLARINO_MAINTAINER "The Polarino developers <maintainers@polarino.example>")
set(pkg ${PROJECT_SOURCE_DIR}/packaging)

# The Debian changelog names the version the package carries: it must be this one.
file(STRINGS ${pkg}/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^polarino \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog starts with \"${changelog_head}\", "
                      "not with version ${PROJECT_VERSION}")
endif()

configure_file(${pkg}/${POLARINO_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/${POLARINO_APP_ID}.metainfo.xml @ONLY)
configure_file(${pkg}/polarino.1 ${PROJECT_BINARY_DIR}/packaging/polarino.1 @ONLY)

# Manual page and changelog compressed as Debian wants them: best compression, no time stamp.
find_program(GZIP_EXECUTABLE gzip REQUIRED)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/polarino.1.gz
  COMMAND ${GZIP_EXECUTABLE} -9nkf ${PROJECT_BINARY_DIR}/packaging/polarino.1
  DEPENDS ${PROJECT_BINARY_DIR}/packaging/polarino.1 VERBATIM)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  COMMAND ${GZIP_EXECUTABLE} -9nc ${pkg}/changelog > ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${pkg}/changelog)
add_custom_target(polarino_packaging ALL
  DEPENDS ${PROJECT_BINARY_DIR}/packaging/polarino.1.gz ${PROJECT_BINARY_DIR}/packaging/changelog.gz)

install(TARGETS polarino RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${pkg}/${POLARINO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/app.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${POLARINO_APP_ID}.svg)
# Made from resources/icons/app.svg: rsvg-convert -w 48 -h 48 app.svg -o ...-48.png
install(FILES ${pkg}/${POLARINO_APP_ID}-48.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps
        RENAME ${POLARINO_APP_ID}.png)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${POLARINO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_BINARY_DIR}/packaging/polarino.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${pkg}/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The daily reminder: a systemd user timer running `polarino --remind`, enabled for every user
# (the link in timers.target.wants, as `systemctl --global enable` makes it); the check ends at
# once while no diary's reminder is on. The service names the program where it is installed,
# which is known only when installing: CPack installs under /usr whatever prefix this build
# folder was configured with, `cmake --install --prefix` anywhere (component "reminder" alone:
# tests/packaging/installed_units.cmake).
if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
  set(remind_exe "${CMAKE_INSTALL_BINDIR}/polarino")
else()
  set(remind_exe "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/polarino")
endif()
set(POLARINO_USER_UNIT_DIR lib/systemd/user)
install(FILES ${pkg}/polarino-reminder.timer DESTINATION ${POLARINO_USER_UNIT_DIR}
        COMPONENT reminder)
install(CODE "
  set(units \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${POLARINO_USER_UNIT_DIR}\")
  set(POLARINO_REMIND_EXE \"${remind_exe}\")
  configure_file(\"${pkg}/polarino-reminder.service.in\" \"\${units}/polarino-reminder.service\" @ONLY)
  message(STATUS \"Installing: \${units}/polarino-reminder.service (ExecStart=\${POLARINO_REMIND_EXE})\")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${units}/polarino-reminder.service\")
  file(MAKE_DIRECTORY \"\${units}/timers.target.wants\")
  file(CREATE_LINK ../polarino-reminder.timer \"\${units}/timers.target.wants/polarino-reminder.timer\" SYMBOLIC)
  message(STATUS \"Installing: \${units}/timers.target.wants/polarino-reminder.timer\")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${units}/timers.target.wants/polarino-reminder.timer\")"
  COMPONENT reminder)

# cpack -G DEB: the package polarino, its dependencies from the shared libraries it links
# (dpkg-shlibdeps) and the Japanese fonts its windows are laid out for.
set(CPACK_PACKAGE_NAME polarino)
set(CPACK_PACKAGE_VENDOR "The Polarino developers")
set(CPACK_PACKAGE_CONTACT "${POLARINO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop diary for keeping up a habit")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${POLARINO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://polarino.example/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The pictures are SVG, drawn by Qt's SVG library (linked, so shlibdeps names it too); Qt's own
# texts in the boxes are Japanese from Qt's translations (qtbase_ja.qm).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, libqt6svg6, qt6-translations-l10n")
# Wayland sessions run it natively with the Wayland platform, elsewhere it uses X11 (XWayland).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
# The summary above is its first line; CPack indents these lines and turns the empty one into " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "ポラリノ (Polarino) is a single-user desktop diary for keeping up a habit:
pick an activity from your own list, set how many times you did it and save.
Eight views show the records back: the day with a face mark and a chart, the
whole history, a filter, monthly tallies, a sorted list, a calendar, the notes
and the editing of records and of the list.

The user interface is Japanese. A diary is six Shift_JIS text files in the
user's diary folder, ~/.local/share/polarino; the first start fills it with a
sample diary.")
include(CPack)
