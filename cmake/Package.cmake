# The Debian package, built by CPack from an installed tree: `cpack -G DEB` in a build folder (a
# Release one for a package to hand out), or the `package` target. It holds exactly what
# `cmake --install` puts under /usr for the component "Runtime" (tests/install compares the two),
# with the dependencies that dpkg-shlibdeps reads off the programs.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pgmmovie)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "PGM Movie developers <pgmmovie@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer and player for series of grayscale PGM images")
# CPack puts the summary above this as the synopsis line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "PGM Movie shows grayscale images stored as PGM files (binary P5 or plain P2,
8 or 16 bits a sample) and
plays numbered series of them (walk1.PGM, walk2.PGM, ...) as an animation,
with a delay between frames given in milliseconds. Files are named in its
window and read from the folder it was started in.
.
The package also holds tvgallery, the demonstration of the windows of the
framework the viewer is built on.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without Qt's Wayland platform plugin the programs fall back to XWayland on a Wayland desktop, with
# a warning at every start.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The install code sees the final prefix (/usr) and only stages under DESTDIR, so the desktop
# entry's Exec names /usr/bin/pgmmovie and not the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX ${CPACK_PACKAGING_INSTALL_PREFIX})
# Only the programs and their files: TV_INSTALL_DEVEL's headers and libraries stay out.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};Runtime;/")
set(CPACK_STRIP_FILES ON)
# Written into CPackConfig.cmake and nowhere else, so that a build folder stays one to package.
set(CPACK_OUTPUT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackConfig.cmake)
set(CPACK_SOURCE_OUTPUT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackSourceConfig.cmake)
include(CPack)
