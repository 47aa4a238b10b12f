# cmake -DROOT=<source tree> -DOUT=<file.cpp> -P RulesDigest.cmake
#
# Writes replay::rules_digest(): a digest of every source file of the layers
# a run's outcome can depend on (the level and chunk scripts, the segments
# and their colliders, the physics, the clocks and tweens, the tuning
# constants, the panels' flows, the replay format itself). A replay keeps it,
# and a build whose digest differs refuses the file even when the version
# string is the same, since the same input would not play the same run.
# Only the drawing and sound backends, the hosts and the ad clients are left
# out: they cannot change where the ball goes. The file is rewritten only
# when the digest changes, so an unchanged tree rebuilds nothing.
file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/src/*.cpp ${ROOT}/src/*.h)
list(FILTER files INCLUDE REGEX "^src/(platform|engine|effects|progress|run|screens|content)/")
list(FILTER files EXCLUDE REGEX "^src/platform/(render|audio)/")
list(SORT files)
set(listing "")
foreach(f IN LISTS files)
  file(SHA256 ${ROOT}/${f} h)
  string(APPEND listing "${f} ${h}\n")
endforeach()
string(SHA256 digest "${listing}")
string(SUBSTRING "${digest}" 0 16 digest)
set(text "// Written by cmake/RulesDigest.cmake at build time.\n#include \"run/replay/ReplayFile.h\"\n\nstd::string_view replay::rules_digest() { return \"${digest}\"; }\n")
set(old "")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
