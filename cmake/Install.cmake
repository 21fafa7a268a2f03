# What `cmake --install` puts under the prefix: the programs, their manual pages, the desktop entry,
# its AppStream metadata, the icon in the hicolor theme and the copyright and changelog files, all
# in the component "Runtime" (which is also what the Debian package holds, cmake/Package.cmake). The
# framework's libraries are static and linked into the programs, so nothing of them is installed
# unless TV_INSTALL_DEVEL asks for it.

option(TV_INSTALL_DEVEL "Also install the framework's static libraries and headers" OFF)

# The reverse-DNS name that the desktop entry, the AppStream metadata and the running program
# (Wayland's application id) share; software centres join the three by it.
set(TV_APP_ID org.pgmmovie.PgmMovie)
# Folders made by the install get the usual mode whatever the umask, as a package requires.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(TV_ICON_SVG ${PROJECT_SOURCE_DIR}/data/icons/pgmmovie.svg)
# The sizes desktops look up in the hicolor theme for menus, docks and window lists.
set(TV_ICON_SIZES 16 24 32 48 64 128 256)
# The sizes built into the viewer for its windows' own icon. The 256 one is left out: decoding it
# cost about 1 ms of the viewer's start-up (of about 4 ms for all seven), and window lists and task
# switchers that want a larger picture take the theme's icon through the desktop entry.
set(TV_WINDOW_ICON_SIZES 16 24 32 48 64 128)

# The PNG sizes are drawn from the SVG at build time, so the two cannot drift apart.
find_program(TV_RSVG_CONVERT rsvg-convert)
if(TV_RSVG_CONVERT)
  set(_tv_pngs)
  set(_tv_window_pngs)
  foreach(size IN LISTS TV_ICON_SIZES)
    set(png ${PROJECT_BINARY_DIR}/icons/${size}x${size}/pgmmovie.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${TV_RSVG_CONVERT} --width=${size} --height=${size} --format=png
              --output=${png} ${TV_ICON_SVG}
      DEPENDS ${TV_ICON_SVG}
      COMMENT "Drawing the ${size}x${size} icon"
      VERBATIM)
    list(APPEND _tv_pngs ${png})
    if(size IN_LIST TV_WINDOW_ICON_SIZES)
      list(APPEND _tv_window_pngs ${png})
    endif()
    install(FILES ${png}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            COMPONENT Runtime)
  endforeach()
  add_custom_target(tv_icons ALL DEPENDS ${_tv_pngs})
  # The same PNGs, built into the viewer, are its windows' icon (_NET_WM_ICON on X): a window
  # manager takes the icon from the window, not from the theme. Qt draws no SVG without its SVG
  # plugin, so the raster sizes serve here.
  add_library(tv_app_icon OBJECT)
  target_link_libraries(tv_app_icon PRIVATE Qt6::Core)
  qt_add_resources(tv_app_icon tv_app_icon PREFIX /icons/pgmmovie BASE ${PROJECT_BINARY_DIR}/icons
                   FILES ${_tv_window_pngs})
  # For tests/e2e, which checks that the window carries each of them.
  list(JOIN TV_WINDOW_ICON_SIZES " " _tv_sizes)
  file(WRITE ${PROJECT_BINARY_DIR}/icons/window-icon-sizes "${_tv_sizes}\n")
else()
  message(WARNING "rsvg-convert (librsvg2-bin) not found: only the scalable icon will be installed, "
                  "and the viewer's windows carry no icon of their own")
endif()
install(FILES ${TV_ICON_SVG}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        COMPONENT Runtime)

# The desktop entry is written at install time, because only then is the final prefix known
# (`cmake --install --prefix` overrides the configured one). Exec names the installed binary by
# its full path, so the entry works for a prefix that is not on PATH; DESTDIR only stages the
# files and so stays out of it.
install(CODE "set(_tv_desktop_in [[${PROJECT_SOURCE_DIR}/data/${TV_APP_ID}.desktop.in]])
set(_tv_desktop_name [[${TV_APP_ID}.desktop]])
set(_tv_desktop_stage [[${PROJECT_BINARY_DIR}/desktop-entry]])
set(_tv_bindir [[${CMAKE_INSTALL_BINDIR}]])
set(_tv_datadir [[${CMAKE_INSTALL_DATADIR}]])"
        COMPONENT Runtime)
install(CODE [==[
  foreach(_tv_dir IN ITEMS bindir datadir)
    if(NOT IS_ABSOLUTE "${_tv_${_tv_dir}}")
      set(_tv_${_tv_dir} "${CMAKE_INSTALL_PREFIX}/${_tv_${_tv_dir}}")
    endif()
  endforeach()
  set(_tv_bin "${_tv_bindir}/pgmmovie")
  if(_tv_bin MATCHES "[\n\r\t]")
    message(FATAL_ERROR "A desktop entry cannot start a program whose path holds a line break or tab: ${_tv_bin}")
  endif()
  # Exec is a command line: an argument with a reserved character is quoted, and inside the
  # quotes ", `, $ and \ are escaped. A literal % is doubled, since % starts a field code.
  set(_tv_exec "${_tv_bin}")
  if(_tv_exec MATCHES "[] \"'\\\\><~|&;$*?#()`[]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" _tv_exec "${_tv_exec}")
    set(_tv_exec "\"${_tv_exec}\"")
  endif()
  string(REPLACE "%" "%%" _tv_exec "${_tv_exec}")
  # Both keys are then string values, whose own escape for \ is \\.
  string(REPLACE "\\" "\\\\" TV_EXEC "${_tv_exec}")
  string(REPLACE "\\" "\\\\" TV_TRYEXEC "${_tv_bin}")
  configure_file("${_tv_desktop_in}" "${_tv_desktop_stage}/${_tv_desktop_name}" @ONLY)
  file(INSTALL DESTINATION "${_tv_datadir}/applications" TYPE FILE
       FILES "${_tv_desktop_stage}/${_tv_desktop_name}")
]==]
        COMPONENT Runtime)

install(FILES ${PROJECT_SOURCE_DIR}/data/${TV_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT Runtime)

# Manual pages carry the project's version and are installed compressed, as man finds them and
# as Debian wants them; gzip -n leaves the time out, so that two builds give the same bytes.
find_program(TV_GZIP gzip REQUIRED)
set(_tv_gz)
foreach(page IN ITEMS pgmmovie.1 tvgallery.1)
  configure_file(${PROJECT_SOURCE_DIR}/data/man/${page}.in ${PROJECT_BINARY_DIR}/man/${page} @ONLY)
  add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/man/${page}.gz
    COMMAND ${TV_GZIP} -9nkf ${page}
    DEPENDS ${PROJECT_BINARY_DIR}/man/${page}
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/man
    COMMENT "Compressing the manual page ${page}"
    VERBATIM)
  list(APPEND _tv_gz ${PROJECT_BINARY_DIR}/man/${page}.gz)
endforeach()
# The Debian changelog of the package, compressed the same way; the copyright file stays plain.
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/doc/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/doc
  COMMAND sh -c "${TV_GZIP} -9nc \"$1\" > \"$2\"" sh ${PROJECT_SOURCE_DIR}/data/changelog
          ${PROJECT_BINARY_DIR}/doc/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/data/changelog
  COMMENT "Compressing the changelog"
  VERBATIM)
add_custom_target(tv_docs ALL DEPENDS ${_tv_gz} ${PROJECT_BINARY_DIR}/doc/changelog.gz)
# Named after the package, not the project (GNUInstallDirs' DOCDIR would say PgmMovie).
install(FILES ${PROJECT_SOURCE_DIR}/data/copyright ${PROJECT_BINARY_DIR}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pgmmovie
        COMPONENT Runtime)

# The programs are defined in folders that may not exist yet in a given checkout, so they are looked
# for once the whole project has been read.
function(tv_install_programs)
  foreach(program IN ITEMS pgmmovie tvgallery)
    if(TARGET ${program})
      install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
      install(FILES ${PROJECT_BINARY_DIR}/man/${program}.1.gz
              DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Runtime)
    endif()
  endforeach()
  if(NOT TARGET pgmmovie)
    message(STATUS "pgmmovie is not built in this checkout: cmake --install will have no viewer")
  elseif(TARGET tv_app_icon)
    target_link_libraries(pgmmovie PRIVATE tv_app_icon)
  endif()

  if(TV_INSTALL_DEVEL)
    foreach(lib IN ITEMS tv_win32 tv_win32_gui tv_kit tv_util tv_io tv_threads tv_ui tv_lists tv_app)
      if(TARGET ${lib})
        get_target_property(type ${lib} TYPE)
        if(type STREQUAL "STATIC_LIBRARY")
          install(TARGETS ${lib} ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Devel)
        endif()
      endif()
    endforeach()
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/
            DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/pgmmovie
            COMPONENT Devel
            FILES_MATCHING PATTERN "*.h")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tv_install_programs)
