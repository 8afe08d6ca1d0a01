# Installing Lumeth Day like other desktop programs, and its Debian package. The same rules
# serve `cmake --install build --prefix …` (system-wide or ~/.local) and CPack's .deb.
include(GNUInstallDirs)

set(DESKTOP_SOURCE ${CMAKE_CURRENT_LIST_DIR})
set(DESKTOP_OUT ${CMAKE_BINARY_DIR}/desktop)

install(TARGETS lumeth-day RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The launcher entry names the executable by its installed path, known only at install time
# (a --prefix given to cmake --install wins over the configured one).
set(EXECUTABLE "@EXECUTABLE@")
configure_file(${DESKTOP_SOURCE}/lumeth-day.desktop.in ${DESKTOP_OUT}/entry.desktop.in @ONLY)
install(CODE "
  file(READ \"${DESKTOP_OUT}/entry.desktop.in\" entry)
  string(REPLACE \"@EXECUTABLE@\" \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/lumeth-day\" entry \"\${entry}\")
  set(target \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/${LUMETH_APP_ID}.desktop\")
  message(STATUS \"Installing: \${target}\")
  file(WRITE \"\${target}\" \"\${entry}\")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${target}\")
")

configure_file(${DESKTOP_SOURCE}/lumeth-day.metainfo.xml.in ${DESKTOP_OUT}/${LUMETH_APP_ID}.metainfo.xml @ONLY)
install(FILES ${DESKTOP_OUT}/${LUMETH_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(FILES ${DESKTOP_SOURCE}/icons/scalable.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${LUMETH_APP_ID}.svg)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${DESKTOP_SOURCE}/icons/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${LUMETH_APP_ID}.png)
endforeach()

configure_file(${DESKTOP_SOURCE}/copyright ${DESKTOP_OUT}/copyright @ONLY)
configure_file(${DESKTOP_SOURCE}/changelog ${DESKTOP_OUT}/changelog @ONLY)
execute_process(COMMAND gzip -9 -n -c ${DESKTOP_OUT}/changelog OUTPUT_FILE ${DESKTOP_OUT}/changelog.gz
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND gzip -9 -n -c ${DESKTOP_SOURCE}/lumeth-day.1 OUTPUT_FILE ${DESKTOP_OUT}/lumeth-day.1.gz
                COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${DESKTOP_OUT}/lumeth-day.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${DESKTOP_OUT}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumeth-day)
install(FILES ${DESKTOP_OUT}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumeth-day)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumeth-day)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "journal and day planner in a folder of Markdown files")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Lumeth <day@lumeth.invalid>")
# CPack puts the summary on the first line itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Lumeth Day plans the day, catches passing thoughts in an Inbox, closes the day
in the evening and gives the longer view of weeks, seasons, years, projects
and goals. The journal is an ordinary folder of Markdown files that other
editors may change at any time; every saved change keeps the previous version.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${LUMETH_LINK_0})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The spell checker's dictionaries: the fields go unchecked without them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hunspell-ru, hunspell-en-us")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${DESKTOP_SOURCE}/postinst ${DESKTOP_SOURCE}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_LUMETH_SELF_UPDATE ${LUMETH_SELF_UPDATE})
set(CPACK_PROJECT_CONFIG_FILE ${DESKTOP_SOURCE}/package-rules.cmake)
include(CPack)
