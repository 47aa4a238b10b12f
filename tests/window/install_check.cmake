# cmake -DBUILD_DIR=... -DPREFIX=... -DAPP_ID=... -DICON_SIZES=16;32;... -P install_check.cmake
# Installs the build into PREFIX, checks the menu entry, the icons, the
# metadata and the manual page, and plays one headless second with the
# installed program.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed (${rc}):\n${out}\n${err}")
endif()

include(GNUInstallDirs)
set(exe "${PREFIX}/${CMAKE_INSTALL_BINDIR}/zelvrin")
set(desktop "${PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/${APP_ID}.desktop")
set(metainfo "${PREFIX}/${CMAKE_INSTALL_DATADIR}/metainfo/${APP_ID}.metainfo.xml")
set(manual "${PREFIX}/${CMAKE_INSTALL_MANDIR}/man6/zelvrin.6")
foreach(f "${exe}" "${desktop}" "${metainfo}" "${manual}")
  if(NOT EXISTS "${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

# The desktop looks the program up on PATH and the icon in the icon theme,
# so neither names a path (which would tie the entry to one prefix).
file(STRINGS "${desktop}" lines)
foreach(want "[Desktop Entry]" "Type=Application" "Name=Zelvrin" "Categories=Game;ArcadeGame;" "Exec=zelvrin" "Icon=${APP_ID}")
  list(FIND lines "${want}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${desktop} lacks the line '${want}':\n${lines}")
  endif()
endforeach()

# Each icon: PNG signature, then the IHDR chunk's width and height (big-endian).
foreach(px IN LISTS ICON_SIZES)
  set(icon "${PREFIX}/${CMAKE_INSTALL_DATADIR}/icons/hicolor/${px}x${px}/apps/${APP_ID}.png")
  if(NOT EXISTS "${icon}")
    message(FATAL_ERROR "not installed: ${icon}")
  endif()
  file(READ "${icon}" head LIMIT 24 HEX)
  string(SUBSTRING "${head}" 0 16 signature)
  string(SUBSTRING "${head}" 32 16 size)
  math(EXPR want_size "${px}" OUTPUT_FORMAT HEXADECIMAL)
  string(REPLACE "0x" "" want_size "${want_size}")
  string(LENGTH "${want_size}" n)
  while(n LESS 8)
    string(PREPEND want_size "0")
    math(EXPR n "${n} + 1")
  endwhile()
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT size STREQUAL "${want_size}${want_size}")
    message(FATAL_ERROR "${icon} is not a ${px}x${px} PNG (${head})")
  endif()
endforeach()

execute_process(COMMAND "${exe}" --headless --seconds 1 --data-dir "${PREFIX}/data"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\"frames\":60")
  message(FATAL_ERROR "the installed game did not run (${rc}):\n${out}\n${err}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
