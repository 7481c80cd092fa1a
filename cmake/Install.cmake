# Install rules, desktop integration and the Debian package.
#
#   cmake --install build [--prefix DIR]        (DESTDIR honoured)
#   cmake --build build --target package        -> build/orvex_<version>_<arch>.deb

include(GNUInstallDirs)

find_program(ORVEX_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ORVEX_GZIP gzip REQUIRED)

# The theme's PNG sizes are rendered from the one SVG at build time, so the
# pictures can never drift apart.
set(ORVEX_ICON_SIZES 16 22 24 32 48 64 128 256)
set(ORVEX_ICON_SVG ${CMAKE_SOURCE_DIR}/resources/orvex.svg)
set(orvex_install_outputs)
foreach(size ${ORVEX_ICON_SIZES})
  set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/orvex.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${ORVEX_RSVG_CONVERT} --width=${size} --height=${size} --keep-aspect-ratio
            --output=${png} ${ORVEX_ICON_SVG}
    DEPENDS ${ORVEX_ICON_SVG}
    COMMENT "Rendering the ${size}x${size} icon" VERBATIM)
  list(APPEND orvex_install_outputs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Compressed with -n: no name or time stamp, so rebuilds give the same bytes.
function(orvex_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${ORVEX_GZIP} -9nc ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${output}" VERBATIM)
  set(orvex_install_outputs ${orvex_install_outputs} ${output} PARENT_SCOPE)
endfunction()
orvex_gzip(${CMAKE_SOURCE_DIR}/doc/orvex.1 ${CMAKE_BINARY_DIR}/doc/orvex.1.gz)
orvex_gzip(${CMAKE_SOURCE_DIR}/packaging/debian/changelog ${CMAKE_BINARY_DIR}/doc/changelog.gz)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/doc)

add_custom_target(orvex_install_files ALL DEPENDS ${orvex_install_outputs})

install(TARGETS orvex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The text recognition module: the program looks for it in lib/orvex beside
# its bin/ folder (not the multiarch library folder: it is the program's own).
install(TARGETS orvex_ocr LIBRARY DESTINATION lib/orvex)
install(FILES resources/linux/orvex.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/linux/org.example.tessaly.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${ORVEX_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_BINARY_DIR}/doc/orvex.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES resources/Help.html packaging/debian/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# An example only: starting with the desktop is the user's choice.
install(FILES resources/linux/orvex-autostart.desktop DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# ---------------------------------------------------------------- package
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The orvex developers")
set(CPACK_PACKAGE_CONTACT "Tessaly support <support@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screen capture tool with a screenshot editor")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Directories made by the install step get these rights whatever the umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The summary above is the synopsis line; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tessaly (orvex) waits in the system tray and captures the whole desktop or
the active window at a click, with a global hot key or from its command
line.  A capture opens in a full-screen editor for selecting, drawing and
image effects; the result is saved as a BMP, JPEG, GIF or PNG file, copied,
printed, sent by e-mail or kept in the screenshot depository.
.
It runs on X11 desktops, and on Wayland through XWayland.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.example.org/tessaly/")
# Library dependencies come from the binary itself.  The SVG plugins, which
# draw the tray, menu and toolbox icons, are loaded at run time, out of
# shlibdeps' sight.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS libqt6svg6)
# Text recognition reads English without more; other languages are the
# user's choice.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS tesseract-ocr-eng)
# xdg-email sends pictures and xdg-open shows the help and the About links;
# on Wayland, Qt needs its Wayland plugin, and GNOME and KDE lend screen
# copies through the desktop portal.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-wayland, xdg-desktop-portal")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# ---------------------------------------------------------------- tests
if(ORVEX_TESTS)
  add_test(NAME install.destdir
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/test_destdir.sh ${CMAKE_BINARY_DIR})
  add_test(NAME install.deb
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/test_deb.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(install.destdir install.deb PROPERTIES
                       LABELS install TIMEOUT 600 SKIP_RETURN_CODE 77
                       ENVIRONMENT "ORVEX_SOURCE=${CMAKE_SOURCE_DIR}")
  # The documentation test of the unit tier reads the manual page and the
  # AppStream file from the source tree.
  if(TARGET unit_app)
    target_compile_definitions(unit_app PRIVATE ORVEX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  endif()
  # The package test installs into the machine's package database.
  set_tests_properties(install.deb PROPERTIES RESOURCE_LOCK dpkg)
endif()
