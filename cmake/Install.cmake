# What `cmake --install` puts under the prefix: the programs, the desktop entry and the icon in the
# hicolor theme, all in the component "Runtime". The framework's libraries are static and linked
# into the programs, so nothing of them is installed unless TV_INSTALL_DEVEL asks for it.

option(TV_INSTALL_DEVEL "Also install the framework's static libraries and headers" OFF)

set(TV_ICON_SVG ${PROJECT_SOURCE_DIR}/data/icons/pgmmovie.svg)
# The sizes desktops look up in the hicolor theme for menus, docks and window lists.
set(TV_ICON_SIZES 16 24 32 48 64 128 256)

# The PNG sizes are drawn from the SVG at build time, so the two cannot drift apart.
find_program(TV_RSVG_CONVERT rsvg-convert)
if(TV_RSVG_CONVERT)
  set(_tv_pngs)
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
    install(FILES ${png}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            COMPONENT Runtime)
  endforeach()
  add_custom_target(tv_icons ALL DEPENDS ${_tv_pngs})
else()
  message(WARNING "rsvg-convert (librsvg2-bin) not found: only the scalable icon will be installed")
endif()
install(FILES ${TV_ICON_SVG}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        COMPONENT Runtime)

# The desktop entry is written at install time, because only then is the final prefix known
# (`cmake --install --prefix` overrides the configured one). Exec names the installed binary by
# its full path, so the entry works for a prefix that is not on PATH; DESTDIR only stages the
# files and so stays out of it.
install(CODE "set(_tv_desktop_in [[${PROJECT_SOURCE_DIR}/data/pgmmovie.desktop.in]])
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
  configure_file("${_tv_desktop_in}" "${_tv_desktop_stage}/pgmmovie.desktop" @ONLY)
  file(INSTALL DESTINATION "${_tv_datadir}/applications" TYPE FILE
       FILES "${_tv_desktop_stage}/pgmmovie.desktop")
]==]
        COMPONENT Runtime)

# The programs are defined in folders that may not exist yet in a given checkout, so they are looked
# for once the whole project has been read.
function(tv_install_programs)
  foreach(program IN ITEMS pgmmovie tvgallery)
    if(TARGET ${program})
      install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
    endif()
  endforeach()
  if(NOT TARGET pgmmovie)
    message(STATUS "pgmmovie is not built in this checkout: cmake --install will have no viewer")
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
