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
install(FILES ${TARVO_PACKAGING}/tarvo.desktop DESTINATION share/applications)
install(FILES ${TARVO_PACKAGING}/tarvo.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${TARVO_PACKAGING}/tarvo.6 DESTINATION share/man/man6)
install(FILES ${TARVO_PACKAGING}/tarvo-server.8 DESTINATION share/man/man8)

# The unit names the program by the prefix of this install, which is known only now.
install(CODE "
  set(TARVO_BIN_DIR \"\${CMAKE_INSTALL_PREFIX}/bin\")
  configure_file(\"${TARVO_PACKAGING}/tarvo-server.service.in\" \"${PROJECT_BINARY_DIR}/tarvo-server.service\" @ONLY)
  file(INSTALL \"${PROJECT_BINARY_DIR}/tarvo-server.service\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/lib/systemd/system\")
")
