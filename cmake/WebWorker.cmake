# Writes the service worker of the browser build (cmake -P, from Web.cmake):
# its version is a digest of every file it caches, so each new build the
# server gives out is a new worker, and an unchanged build is not.
#   -DDIR=<build folder> -DTEMPLATE=<sw.js.in> -DFILES=<a,b,c>
string(REPLACE "," ";" FILES "${FILES}")
set(digests "")
set(listed "")
foreach(f ${FILES})
  if(NOT EXISTS ${DIR}/${f})
    message(FATAL_ERROR "WebWorker: ${DIR}/${f} is missing")
  endif()
  file(SHA256 ${DIR}/${f} d)
  string(APPEND digests "${f}:${d}\n")
  if(listed)
    string(APPEND listed ", ")
  endif()
  string(APPEND listed "'./${f}'")
endforeach()
string(SHA256 all "${digests}")
string(SUBSTRING ${all} 0 16 ZELVRIN_WEB_VERSION)
set(ZELVRIN_WEB_FILES "${listed}")
configure_file(${TEMPLATE} ${DIR}/sw.js @ONLY)
