# cmake --install: the two programs, their man pages, the sample models,
# the application menu entry with its icon and start-up wrapper, and the
# AppStream metadata. The Debian package (tools/make-deb.sh) is made from
# this installation.
if(EMSCRIPTEN)
  return()
endif()
include(GNUInstallDirs)

install(TARGETS wireview dxf2wire RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES man/wireview.1 man/dxf2wire.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Whatever model files samples/ holds, so new ones need no change here.
install(DIRECTORY samples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/wireview/samples
  OPTIONAL)

# The menu entry runs the wrapper, which starts wireview in the user's
# documents folder; the wrapper finds the program relative to itself.
set(WIREVIEW_WRAPPER_DIR ${CMAKE_INSTALL_LIBEXECDIR}/wireview)
file(RELATIVE_PATH WRAPPER_TO_BINDIR /${WIREVIEW_WRAPPER_DIR} /${CMAKE_INSTALL_BINDIR})
configure_file(desktop/wireview-desktop.in wireview-desktop @ONLY)
install(PROGRAMS ${CMAKE_CURRENT_BINARY_DIR}/wireview-desktop
  DESTINATION ${WIREVIEW_WRAPPER_DIR})
# Exec= needs the wrapper's absolute path, which is known only at install
# time (cmake --install --prefix may move it).
install(CODE "
  set(WRAPPER \"\${CMAKE_INSTALL_PREFIX}/${WIREVIEW_WRAPPER_DIR}/wireview-desktop\")
  configure_file(\"${CMAKE_CURRENT_SOURCE_DIR}/desktop/org.wireview.Wireview.desktop\"
    \"${CMAKE_CURRENT_BINARY_DIR}/org.wireview.Wireview.desktop\" @ONLY)
")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/org.wireview.Wireview.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES desktop/wireview.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES desktop/org.wireview.Wireview.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The class server: the program, its man page, the systemd unit (installed,
# not enabled) and the built page it serves to the students (when
# tools/build-web.sh has built it into build-web/site).
if(TARGET wireview-class)
  install(TARGETS wireview-class RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES man/wireview-class.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES classroom/wireview-class.service
    DESTINATION lib/systemd/system)
  install(DIRECTORY build-web/site/ DESTINATION ${CMAKE_INSTALL_DATADIR}/wireview/site
    OPTIONAL)
endif()
