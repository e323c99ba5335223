# `cmake --install`: the three commands in bin/, the desktop module in lib/orlivan/ (where
# an installed orlivan looks when it is not beside it), the files every new device gets in
# share/orlivan/phone-files/, and what the desktop and the shell want: the menu entry, its
# icon, the man pages and bash completion.
install(TARGETS orlivan orlivan-reg orlivan-ctl RUNTIME DESTINATION bin)
install(TARGETS orlivan_desktop LIBRARY DESTINATION lib/orlivan)
install(DIRECTORY ${ORLIVAN_PHONE_FILES}/ DESTINATION share/orlivan/phone-files)

set(packaging ${CMAKE_SOURCE_DIR}/packaging/linux)
install(FILES ${packaging}/orlivan.desktop DESTINATION share/applications)
install(FILES ${packaging}/orlivan.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${packaging}/orlivan.1 ${packaging}/orlivan-reg.1 ${packaging}/orlivan-ctl.1
        DESTINATION share/man/man1)
# bash-completion loads a command's completion by the command's name.
foreach(command orlivan orlivan-reg orlivan-ctl)
  install(FILES ${packaging}/orlivan.bash DESTINATION share/bash-completion/completions
          RENAME ${command})
endforeach()
