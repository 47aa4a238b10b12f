# cmake -DBUILD_DIR=... -DPREFIX=... -P install_check.cmake
# Installs the build into PREFIX, checks the menu entry and the icon, and
# plays one headless second with the installed program.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed (${rc}):\n${out}\n${err}")
endif()

include(GNUInstallDirs)
set(exe "${PREFIX}/${CMAKE_INSTALL_BINDIR}/zelvrin")
set(desktop "${PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/zelvrin.desktop")
set(icon "${PREFIX}/${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps/zelvrin.png")
foreach(f "${exe}" "${desktop}" "${icon}")
  if(NOT EXISTS "${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

file(STRINGS "${desktop}" lines)
foreach(want "[Desktop Entry]" "Type=Application" "Name=Zelvrin" "Categories=Game;ArcadeGame;" "Exec=${exe}" "Icon=${icon}")
  list(FIND lines "${want}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${desktop} lacks the line '${want}':\n${lines}")
  endif()
endforeach()

# PNG signature, then the IHDR chunk's width and height (big-endian).
file(READ "${icon}" head LIMIT 24 HEX)
string(SUBSTRING "${head}" 0 16 signature)
string(SUBSTRING "${head}" 32 16 size)
if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT size STREQUAL "0000010000000100")
  message(FATAL_ERROR "${icon} is not a 256x256 PNG (${head})")
endif()

execute_process(COMMAND "${exe}" --headless --seconds 1 --data-dir "${PREFIX}/data"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\"frames\":60")
  message(FATAL_ERROR "the installed game did not run (${rc}):\n${out}\n${err}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
