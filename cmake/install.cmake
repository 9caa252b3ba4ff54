# What `cmake --install` puts where. The programs find their content from their own place, as share/tarvo
# beside their bin, so these two folders are fixed and the whole tree can be moved.

set(TARVO_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)
set(TARVO_ICON_SIZES 32 48 64 128 256 512)

# The icon's pictures, drawn from its source at build time.
set(icons)
foreach(size IN LISTS TARVO_ICON_SIZES)
  set(icon ${PROJECT_BINARY_DIR}/icons/${size}/tarvo.png)
  add_custom_command(OUTPUT ${icon} DEPENDS ${TARVO_PACKAGING}/tarvo.svg
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/${size}
                     COMMAND rsvg-convert -w ${size} -h ${size} -o ${icon} ${TARVO_PACKAGING}/tarvo.svg
                     COMMENT "Drawing the ${size} pixel icon")
  list(APPEND icons ${icon})
  install(FILES ${icon} DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(icons ALL DEPENDS ${icons})

install(TARGETS tarvo tarvo-server RUNTIME DESTINATION bin)
install(DIRECTORY ${PROJECT_BINARY_DIR}/content/ DESTINATION share/tarvo)
install(FILES ${TARVO_PACKAGING}/tarvo.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${TARVO_PACKAGING}/tarvo.6 DESTINATION share/man/man6)
install(FILES ${TARVO_PACKAGING}/tarvo-server.8 DESTINATION share/man/man8)

# The menu entry and the unit name their programs by the prefix of this install, which is known only now.
function(tarvo_install_naming_programs source destination)
  cmake_path(GET source STEM LAST_ONLY name)
  install(CODE "
    set(TARVO_BIN_DIR \"\${CMAKE_INSTALL_PREFIX}/bin\")
    configure_file(\"${TARVO_PACKAGING}/${source}\" \"${PROJECT_BINARY_DIR}/${name}\" @ONLY)
    file(INSTALL \"${PROJECT_BINARY_DIR}/${name}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${destination}\")
  ")
endfunction()
tarvo_install_naming_programs(tarvo.desktop.in share/applications)
tarvo_install_naming_programs(tarvo-server.service.in lib/systemd/system)
