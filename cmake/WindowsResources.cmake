# lotrix_windows_resources(TARGET DESCRIPTION text [WINDOW])
# Gives a Windows program its resources: the icon group ICON0 (16, 32 and
# 48 px, 32 bits per pixel, from resources/icon0_*.png), the version (file
# and product version of the project, product name "Lotrix Monitor") and,
# for the window (WINDOW), the manifest that asks for version 6 of the
# common controls.
enable_language(RC)

set(LOTRIX_ICO ${PROJECT_BINARY_DIR}/resources/lotrix.ico)
set(lotrix_icon_images ${PROJECT_SOURCE_DIR}/resources/icon0_16.png ${PROJECT_SOURCE_DIR}/resources/icon0_32.png
                       ${PROJECT_SOURCE_DIR}/resources/icon0_48.png)
add_custom_command(
  OUTPUT ${LOTRIX_ICO}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/resources
  COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/make-ico.sh ${LOTRIX_ICO} ${lotrix_icon_images}
  DEPENDS ${PROJECT_SOURCE_DIR}/cmake/make-ico.sh ${lotrix_icon_images}
  COMMENT "Making the icon group of the Windows programs")
add_custom_target(lotrix_windows_icon DEPENDS ${LOTRIX_ICO})

function(lotrix_windows_resources target)
  cmake_parse_arguments(ARG "WINDOW" "DESCRIPTION" "" ${ARGN})
  set(LOTRIX_RC_NAME ${target})
  set(LOTRIX_RC_FILE ${target}.exe)
  set(LOTRIX_RC_DESCRIPTION ${ARG_DESCRIPTION})
  set(LOTRIX_RC_EXTRA "ICON0 ICON \"${LOTRIX_ICO}\"")
  if(ARG_WINDOW)
    string(APPEND LOTRIX_RC_EXTRA "\n1 24 \"${PROJECT_SOURCE_DIR}/resources/windows/lotrix.manifest\"")
  endif()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/resources/windows/program.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS
                              "${LOTRIX_ICO};${PROJECT_SOURCE_DIR}/resources/windows/lotrix.manifest")
  target_sources(${target} PRIVATE ${rc})
  add_dependencies(${target} lotrix_windows_icon)
endfunction()
