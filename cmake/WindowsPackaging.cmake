# The Windows packages: `cpack` in a Windows build folder gives
# lotrix-<version>-windows-x64.zip and lotrix-<version>-windows-x64.exe, an
# installer made with NSIS (Start-menu entry "Lotrix Monitor", the licence
# page, an uninstaller). Both hold the programs, exactly the Qt DLLs and
# plugins they load (Core, Gui, Widgets; the windows platform, the
# windowsvista style, the GIF, ICO and JPEG image formats that Qt's image
# reader loads to read the window's icons), the mingw runtime DLLs, the
# licence and a short README.txt, in one folder.
find_package(Qt6 REQUIRED COMPONENTS Gui Widgets)  # its targets are seen where it is asked for
install(TARGETS lotrix lotrix-decode lotrix-runs RUNTIME DESTINATION .)

foreach(module Core Gui Widgets)
  install(FILES $<TARGET_FILE:Qt6::${module}> DESTINATION .)
endforeach()
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
foreach(format QGifPlugin QICOPlugin QJpegPlugin)
  install(FILES $<TARGET_FILE:Qt6::${format}> DESTINATION imageformats)
endforeach()

foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                  OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(NOT IS_ABSOLUTE "${runtime_path}" OR NOT EXISTS "${runtime_path}")
    message(FATAL_ERROR "the compiler does not know ${runtime}")
  endif()
  install(FILES ${runtime_path} DESTINATION .)
endforeach()

# The DLLs as they come carry their symbol tables: stripped in the package,
# as the programs are.
set(lotrix_dlls Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll
    imageformats/qgif.dll imageformats/qico.dll imageformats/qjpeg.dll
    libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
foreach(dll IN LISTS lotrix_dlls)
  install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${dll}\" COMMAND_ERROR_IS_FATAL ANY)")
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES ${PROJECT_SOURCE_DIR}/resources/windows/README.txt DESTINATION .)

set(CPACK_GENERATOR ZIP NSIS)
# The values below reach cpack as they are written here (the NSIS lines'
# quotes and backslashes included).
set(CPACK_VERBATIM_VARIABLES ON)
# The zip unpacks into a folder of its name.
set(CPACK_ZIP_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_NAME lotrix)
set(CPACK_PACKAGE_VENDOR "the Lotrix Monitor authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Lotrix Monitor")
set(CPACK_PACKAGE_FILE_NAME lotrix-${PROJECT_VERSION}-windows-x64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Lotrix Monitor")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# The Start-menu entry "Lotrix Monitor" for lotrix.exe.
set(CPACK_PACKAGE_EXECUTABLES lotrix "Lotrix Monitor")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_DISPLAY_NAME "Lotrix Monitor")
set(CPACK_NSIS_PACKAGE_NAME "Lotrix Monitor")
set(CPACK_NSIS_INSTALLED_ICON_NAME lotrix.exe)
set(CPACK_NSIS_MUI_ICON ${LOTRIX_ICO})
set(CPACK_NSIS_MUI_UNIICON ${LOTRIX_ICO})
set(CPACK_NSIS_URL_INFO_ABOUT ${LOTRIX_HOMEPAGE})
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# A 64-bit installer for the 64-bit programs (Debian's nsis has the stubs),
# into "Program Files". The uninstaller removes the program's registry keys
# and, once it is empty, the publisher's key above them, which CPack's
# uninstaller leaves; files it did not install (run logs) stay.
set(CPACK_NSIS_DEFINES "Target amd64-unicode
Function un.onUninstSuccess
  DeleteRegKey /ifempty SHCTX \"Software\\${CPACK_PACKAGE_VENDOR}\"
FunctionEnd")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
include(CPack)
