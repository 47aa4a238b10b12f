# One static library per layer folder, and the check that keeps includes
# pointing down. Two guards, because each misses what the other catches:
#
#  - at build time, every library compiles against its own include root
#    (build/layers/<folder>/), which holds links to the src/ folders that
#    library may see and nothing else, so "screens/FailView.h" included from
#    run/ is simply not found;
#  - at configure time, zelvrin_check_layers() reads every include of every
#    layer and stops with the file, the include and the rule broken. It also
#    covers what a folder link cannot: the window pieces inside platform/
#    and app/, and relative paths ("../screens/...").
#
# Libraries, tests and benchmarks reach a layer's headers by linking its
# library: each library hands its include root to whoever links it.

set(ZELVRIN_LAYER_ROOTS ${CMAKE_BINARY_DIR}/layers)

# The sources of one layer: its folder recursively, less the pieces that
# belong to the window (platform/render, platform/audio, app/window) and
# the program's main() (src/main/).
function(zelvrin_layer_sources out folder)
  set(src ${CMAKE_SOURCE_DIR}/src)
  if(folder STREQUAL "window")
    file(GLOB_RECURSE files CONFIGURE_DEPENDS
      ${src}/platform/render/*.cpp ${src}/platform/audio/*.cpp ${src}/app/window/*.cpp)
  elseif(folder STREQUAL "web")
    # The browser's host draws with the same renderer; the driver pin is a
    # desktop GL library matter, and the icon drawer a program of its own.
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${src}/platform/render/*.cpp ${src}/app/web/*.cpp)
    list(FILTER files EXCLUDE REGEX "/gl_driver_pin\\.cpp$|/web_main\\.cpp$|/web_icons\\.cpp$")
  else()
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${src}/${folder}/*.cpp)
    if(folder STREQUAL "platform")
      list(FILTER files EXCLUDE REGEX "^${src}/platform/(render|audio)/")
    elseif(folder STREQUAL "app")
      list(FILTER files EXCLUDE REGEX "^${src}/app/(window|web)/")
    endif()
  endif()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# build/layers/<name>/ with one link per folder seen; stale links go.
function(zelvrin_include_root out name)
  set(root ${ZELVRIN_LAYER_ROOTS}/${name})
  file(MAKE_DIRECTORY ${root})
  file(GLOB old LIST_DIRECTORIES true ${root}/*)
  foreach(link IN LISTS old)
    get_filename_component(seen ${link} NAME)
    if(IS_SYMLINK ${link} AND NOT seen IN_LIST ARGN)
      file(REMOVE ${link})
    endif()
  endforeach()
  foreach(seen IN LISTS ARGN)
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/src/${seen})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${seen} ${root}/${seen} SYMBOLIC)
    endif()
  endforeach()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# zelvrin_layer(<folder> [SEES <folders below>...] [LINKS <libraries>...])
# Makes zelvrin_<folder> when the folder has sources; the library sees its
# own folder and the folders named after SEES.
function(zelvrin_layer folder)
  cmake_parse_arguments(L "" "" "SEES;LINKS" ${ARGN})
  zelvrin_layer_sources(files ${folder})
  if(NOT files)
    return()
  endif()
  set(target zelvrin_${folder})
  add_library(${target} STATIC ${files})
  if(folder STREQUAL "window" OR folder STREQUAL "web")
    # The window's pieces sit in platform/ and app/, which it sees anyway.
    set(sees ${L_SEES})
  else()
    set(sees ${L_SEES} ${folder})
  endif()
  zelvrin_include_root(root ${folder} ${sees})
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
  if(L_LINKS)
    target_link_libraries(${target} PUBLIC ${L_LINKS})
  endif()
  set_property(GLOBAL APPEND PROPERTY ZELVRIN_CHECKED_LAYERS ${folder})
  set_property(GLOBAL PROPERTY ZELVRIN_LAYER_SEES_${folder} ${sees})
endfunction()

# Where an include found in <file> lands: the layer folder it names, or
# empty when it is not one of ours. Relative includes are resolved first.
function(zelvrin_include_target out file include)
  set(src ${CMAKE_SOURCE_DIR}/src)
  get_filename_component(dir ${file} DIRECTORY)
  set(path)
  if(EXISTS ${dir}/${include})
    get_filename_component(path ${dir}/${include} ABSOLUTE)
  elseif(EXISTS ${src}/${include})
    get_filename_component(path ${src}/${include} ABSOLUTE)
  endif()
  set(${out} "" PARENT_SCOPE)
  if(path AND path MATCHES "^${src}/")
    file(RELATIVE_PATH rel ${src} ${path})
    set(${out} ${rel} PARENT_SCOPE)
  endif()
endfunction()

# The folders inside a layer have an order of their own, bottom first; the
# layer's own top-level files are "(files)". platform/: its core, then the
# 3D scene, then the interface toolkit drawn over it.
set_property(GLOBAL PROPERTY ZELVRIN_SUBLAYERS_platform "(files);scene;ui")

# The index in <sublayers> of the sub-folder that src-relative <rel> lies in;
# a file outside the listed sub-folders counts as the layer's own files.
function(zelvrin_sublayer out rel sublayers)
  set(index 0)
  string(REGEX MATCH "^[^/]+/([^/]+)/" m "${rel}")
  if(m)
    list(FIND sublayers "${CMAKE_MATCH_1}" found)
    if(found GREATER 0)
      set(index ${found})
    endif()
  endif()
  set(${out} ${index} PARENT_SCOPE)
endfunction()

# Stops the configure with every include that points up or sideways.
function(zelvrin_check_layers)
  set(src ${CMAKE_SOURCE_DIR}/src)
  get_property(layers GLOBAL PROPERTY ZELVRIN_CHECKED_LAYERS)
  set(broken)
  foreach(folder IN LISTS layers)
    if(folder STREQUAL "window" OR folder STREQUAL "web")
      continue()
    endif()
    get_property(sees GLOBAL PROPERTY ZELVRIN_LAYER_SEES_${folder})
    list(JOIN sees ", " seen_text)
    file(GLOB_RECURSE files ${src}/${folder}/*.h ${src}/${folder}/*.cpp)
    if(folder STREQUAL "platform")
      list(FILTER files EXCLUDE REGEX "^${src}/platform/(render|audio)/")
    elseif(folder STREQUAL "app")
      list(FILTER files EXCLUDE REGEX "^${src}/app/(window|web)/")
    endif()
    get_property(sublayers GLOBAL PROPERTY ZELVRIN_SUBLAYERS_${folder})
    foreach(file IN LISTS files)
      file(RELATIVE_PATH from_rel ${src} ${file})
      zelvrin_sublayer(from_sub "${from_rel}" "${sublayers}")
      file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
      foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" include "${line}")
        zelvrin_include_target(rel ${file} ${include})
        if(NOT rel)
          continue()
        endif()
        string(REGEX MATCH "^[^/]+" to ${rel})
        set(why)
        if(NOT to IN_LIST sees)
          set(why "${to}/ is not below ${folder}/, which may include ${seen_text}")
        elseif(rel MATCHES "^platform/(render|audio)/|^app/(window|web)/")
          set(why "the window pieces build above every layer, into zelvrin_window")
        elseif(to STREQUAL folder AND sublayers)
          zelvrin_sublayer(to_sub "${rel}" "${sublayers}")
          if(to_sub GREATER from_sub)
            list(GET sublayers ${from_sub} from_name)
            list(GET sublayers ${to_sub} to_name)
            list(JOIN sublayers " < " order)
            set(why "${folder}/${to_name} is above ${folder}/${from_name} (within ${folder}/: ${order})")
          endif()
        endif()
        if(why)
          file(RELATIVE_PATH where ${CMAKE_SOURCE_DIR} ${file})
          list(APPEND broken "  ${where}: #include \"${include}\": ${why}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(broken)
    list(JOIN broken "\n" text)
    message(FATAL_ERROR "Includes that point up a layer (the order is in docs/ARCHITECTURE.md):\n${text}\n")
  endif()
endfunction()
