# The browser build, configured through emcmake (scripts/build-web).
#
# The toolchain's own ports (SDL2, zlib, ...) are downloaded on first use,
# which this machine cannot do; the game needs none of them. Its header-only
# libraries come from the system instead: a folder of links to just those
# headers, so nothing else of /usr/include (built for this machine, not for
# wasm) is ever seen.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "ZELVRIN_WEB needs the Emscripten toolchain: run scripts/build-web")
endif()

set(ZELVRIN_WEB_HEADERS ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${ZELVRIN_WEB_HEADERS}/GL)
foreach(dir nlohmann glm stb CLI)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/install-deps")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${ZELVRIN_WEB_HEADERS}/${dir} SYMBOLIC)
endforeach()
# The renderer's entry points are typed by the core profile's header.
file(CREATE_LINK /usr/include/GL/glcorearb.h ${ZELVRIN_WEB_HEADERS}/GL/glcorearb.h SYMBOLIC)
include_directories(SYSTEM ${ZELVRIN_WEB_HEADERS})

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)

# Exceptions stay on: the game's JSON reading relies on them. The routines
# hand control from one coroutine to the next as a tail call, which wasm
# has as a feature of its own (in every browser with WebGL 2 and wasm since 2023).
add_compile_options(-fexceptions -mtail-call)
add_link_options(-fexceptions -mtail-call)

# The program: zelvrin.js and zelvrin.wasm next to our own index.html (the
# toolchain's HTML output step is not used).
function(zelvrin_web_program)
  set(web ${CMAKE_SOURCE_DIR}/src/app/web)
  set(fonts /usr/share/fonts/truetype/dejavu)
  add_executable(zelvrin ${web}/web_main.cpp)
  target_link_libraries(zelvrin PRIVATE zelvrin_web)
  set_target_properties(zelvrin PROPERTIES SUFFIX ".js")
  target_link_options(zelvrin PRIVATE
    -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    -sEXPORTED_FUNCTIONS=_main,_zelvrin_web_fill_audio,_zelvrin_web_audio_started,_zelvrin_web_storage_ready,_zelvrin_web_stored,_zelvrin_web_context,_zelvrin_web_shared,_zelvrin_web_back,_zelvrin_web_hidden,_zelvrin_web_locate,_zelvrin_web_shown,_zelvrin_web_frame_stats,_zelvrin_web_replay,_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS
    -lhtml5.js
    --js-library ${web}/zelvrin_web.js
    # The renderer's faces, at the path it reads them from (zelvrin.data).
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf")
  set_property(TARGET zelvrin APPEND PROPERTY LINK_DEPENDS ${web}/zelvrin_web.js)
  # The Chinese texts' face, cut down to the characters the catalogue uses
  # (the whole face is 5 MB): packed beside DejaVu, where the renderer looks
  # for it. Without the tool or the face the page draws no Chinese.
  find_program(ZELVRIN_PYFTSUBSET pyftsubset)
  set(cjk_face /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
  set(catalogue ${CMAKE_SOURCE_DIR}/src/engine/text/TextCatalogue.cpp)
  if(ZELVRIN_PYFTSUBSET AND EXISTS ${cjk_face} AND EXISTS ${catalogue})
    set(cjk_subset ${CMAKE_BINARY_DIR}/ZelvrinChinese.ttf)
    add_custom_command(OUTPUT ${cjk_subset}
      COMMAND ${ZELVRIN_PYFTSUBSET} ${cjk_face} --font-number=0 --text-file=${catalogue}
              --output-file=${cjk_subset} --no-hinting --desubroutinize
      DEPENDS ${catalogue} ${cjk_face}
      COMMENT "Cutting the Chinese face down to the catalogue's characters")
    add_custom_target(zelvrin_cjk_subset DEPENDS ${cjk_subset})
    add_dependencies(zelvrin zelvrin_cjk_subset)
    target_link_options(zelvrin PRIVATE "SHELL:--preload-file ${cjk_subset}@${fonts}/ZelvrinChinese.ttf")
    set_property(TARGET zelvrin APPEND PROPERTY LINK_DEPENDS ${cjk_subset})
  else()
    message(WARNING "pyftsubset or ${cjk_face} is missing: the page will draw no Chinese (scripts/install-deps installs both)")
  endif()
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy ${web}/index.html ${CMAKE_BINARY_DIR}/index.html
    DEPENDS ${web}/index.html)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/manifest.webmanifest
    COMMAND ${CMAKE_COMMAND} -E copy ${web}/manifest.webmanifest ${CMAKE_BINARY_DIR}/manifest.webmanifest
    DEPENDS ${web}/manifest.webmanifest)

  # The web app's icons, drawn by the window's icon code run under Node.js.
  add_executable(zelvrin_icons ${web}/web_icons.cpp ${CMAKE_SOURCE_DIR}/src/app/window/icon.cpp
    ${CMAKE_SOURCE_DIR}/src/app/window/screenshot.cpp)
  target_include_directories(zelvrin_icons PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(zelvrin_icons PRIVATE zelvrin_platform)
  set_target_properties(zelvrin_icons PROPERTIES SUFFIX ".js")
  target_link_options(zelvrin_icons PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sWASM_ASYNC_COMPILATION=0)
  find_program(ZELVRIN_NODE NAMES node nodejs REQUIRED)
  set(icons ${CMAKE_BINARY_DIR}/icon-192.png ${CMAKE_BINARY_DIR}/icon-512.png)
  add_custom_command(OUTPUT ${icons}
    COMMAND ${ZELVRIN_NODE} ${CMAKE_BINARY_DIR}/zelvrin_icons.js ${CMAKE_BINARY_DIR}
    DEPENDS zelvrin_icons
    COMMENT "Drawing the web app's icons")

  # The service worker names every file a host serves; its version follows them.
  set(served index.html,zelvrin.js,zelvrin.wasm,zelvrin.data,manifest.webmanifest,icon-192.png,icon-512.png)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/sw.js
    COMMAND ${CMAKE_COMMAND} -DDIR=${CMAKE_BINARY_DIR} -DTEMPLATE=${web}/sw.js.in -DFILES=${served}
      -P ${CMAKE_SOURCE_DIR}/cmake/WebWorker.cmake
    DEPENDS zelvrin ${CMAKE_BINARY_DIR}/index.html ${CMAKE_BINARY_DIR}/manifest.webmanifest ${icons}
      ${web}/sw.js.in ${CMAKE_SOURCE_DIR}/cmake/WebWorker.cmake
    COMMENT "Writing the service worker")
  add_custom_target(zelvrin_page ALL DEPENDS ${CMAKE_BINARY_DIR}/index.html ${CMAKE_BINARY_DIR}/sw.js)
endfunction()
