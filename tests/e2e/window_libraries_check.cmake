# A headless start loads none of the window's libraries: the program does
# not record them as needed, and a short headless run under the loader's
# own trace opens none of them. A function of theirs called without a stub
# in src/main/window_libraries.def would bring its library back.
#   cmake -DGAME=zelvrin -DREADELF=readelf -DWORK=dir -P window_libraries_check.cmake
set(window_libraries "libSDL2" "libX11" "libfontconfig")
execute_process(COMMAND ${READELF} -d ${GAME} OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${READELF} -d ${GAME} failed: ${rc}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*" needed "${dynamic}")
if(NOT needed MATCHES "libc\\.so")
  message(FATAL_ERROR "no NEEDED entries read from ${GAME}:\n${dynamic}")
endif()
foreach(lib IN LISTS window_libraries)
  if(needed MATCHES "${lib}")
    message(FATAL_ERROR "${GAME} records ${lib} as needed:\n${needed}")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=files LD_DEBUG_OUTPUT=${WORK}/ld
    ZELVRIN_GRID_STORE=off ${GAME} --headless --play endless --autoplay --seconds 2 --data-dir ${WORK}/data
  OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the headless run failed: ${rc}")
endif()
file(GLOB traces ${WORK}/ld.*)
if(NOT traces)
  message(FATAL_ERROR "the loader wrote no trace (not glibc?)")
endif()
foreach(trace IN LISTS traces)
  file(READ ${trace} text)
  if(NOT text MATCHES "libstdc\\+\\+")
    message(FATAL_ERROR "the loader's trace names no library at all:\n${text}")
  endif()
  foreach(lib IN LISTS window_libraries)
    if(text MATCHES "file=${lib}")
      message(FATAL_ERROR "the headless run opened ${lib}")
    endif()
  endforeach()
endforeach()
