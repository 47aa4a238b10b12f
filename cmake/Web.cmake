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

# Exceptions stay on: the game's JSON reading relies on them. They are
# wasm's own (every browser with wasm tail calls has them too), not the
# JavaScript emulation, whose call wrappers made the module a third larger
# and every call that may throw a trip through JavaScript. The routines
# hand control from one coroutine to the next as a tail call, which wasm
# has as a feature of its own (in every browser with WebGL 2 and wasm since 2023).
#
# Only those transfers may be tail calls, though: this toolchain's clang
# makes an ordinary call in return position a tail call even when it passes
# a struct by value (a colour, a Vec2), whose copy it puts in the caller's
# stack frame and frees before the jump, so the callee reads whatever the
# next call writes there (llvm-project issue 66216). Built for size, the
# panels got such colours and drew their pictures clear. The coroutines'
# transfers are must-tail calls, which this switch leaves as they are.
add_compile_options(-fwasm-exceptions -mtail-call -fno-optimize-sibling-calls)
add_link_options(-fwasm-exceptions -mtail-call)

# The page is built at -O2. Built for size (-Os or -Oz) before the switch
# above, it drew its panels without their cards, dimming masks, ball
# pictures and round buttons' icons: more of those struct-passing tail calls
# were left uninlined there, while -O2 kept two (the shop's chosen tab drew
# white). With the switch -Os draws them whole too, about 110 KB of gzipped
# download smaller; the browser test looks for them.
foreach(lang C CXX)
  set(CMAKE_${lang}_FLAGS_RELEASE "-O2 -DNDEBUG")
endforeach()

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
    --js-library ${web}/zelvrin_web.js)
  set_property(TARGET zelvrin APPEND PROPERTY LINK_DEPENDS ${web}/zelvrin_web.js)

  # The faces, cut down to the characters the game can draw (the whole
  # DejaVu faces are 1.4 MB, the Chinese one 5 MB): every character of the
  # sources, escapes decoded, so every catalogue text in every language and
  # every mark a view draws, plus Latin letters for typed names
  # (web_glyph_text.py). Packed (zelvrin.data) where the renderer reads them.
  find_program(ZELVRIN_PYFTSUBSET pyftsubset REQUIRED)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  file(GLOB_RECURSE glyph_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
  set(glyph_text ${CMAKE_BINARY_DIR}/glyph-text.txt)
  add_custom_command(OUTPUT ${glyph_text}
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/cmake/web_glyph_text.py ${glyph_text} ${CMAKE_SOURCE_DIR}/src
    DEPENDS ${glyph_sources} ${CMAKE_SOURCE_DIR}/cmake/web_glyph_text.py
    COMMENT "Listing the characters the game draws")
  set(cjk_face /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
  set(faces "${fonts}/DejaVuSans.ttf|DejaVuSans.ttf" "${fonts}/DejaVuSans-Bold.ttf|DejaVuSans-Bold.ttf")
  if(EXISTS ${cjk_face})
    list(APPEND faces "${cjk_face}|ZelvrinChinese.ttf")
  else()
    message(WARNING "${cjk_face} is missing: the page will draw no Chinese (scripts/install-deps installs it)")
  endif()
  set(cut_faces)
  foreach(entry ${faces})
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 face)
    list(GET entry 1 name)
    if(NOT EXISTS ${face})
      message(FATAL_ERROR "${face} is missing: run scripts/install-deps")
    endif()
    set(cut ${CMAKE_BINARY_DIR}/faces/${name})
    # Hinting is dropped: the glyphs are rasterised unhinted anyway.
    add_custom_command(OUTPUT ${cut}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/faces
      COMMAND ${ZELVRIN_PYFTSUBSET} ${face} --font-number=0 --text-file=${glyph_text}
              --output-file=${cut} --no-hinting --desubroutinize
      DEPENDS ${glyph_text} ${face}
      COMMENT "Cutting ${name} down to the characters the game draws")
    list(APPEND cut_faces ${cut})
    target_link_options(zelvrin PRIVATE "SHELL:--preload-file ${cut}@${fonts}/${name}")
    set_property(TARGET zelvrin APPEND PROPERTY LINK_DEPENDS ${cut})
  endforeach()
  add_custom_target(zelvrin_faces DEPENDS ${cut_faces})
  add_dependencies(zelvrin zelvrin_faces)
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
