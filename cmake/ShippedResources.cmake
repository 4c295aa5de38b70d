# Writes the C++ list of the resources the program ships: every file the build leaves in its
# resources folder (the source tree's resources and the pictures drawn into it), the folder's
# README for people apart. The program checks each of them at its start.
#   cmake -DSOURCE=<the source tree's resources> -DBUILT=<the build's resources> -DOUTPUT=<file.cpp>
#         -P ShippedResources.cmake
file(GLOB from_source RELATIVE ${SOURCE} ${SOURCE}/*)
file(GLOB from_build RELATIVE ${BUILT} ${BUILT}/*)
set(names ${from_source} ${from_build})
list(REMOVE_DUPLICATES names)
list(REMOVE_ITEM names README)
list(SORT names)
set(entries "")
foreach(name IN LISTS names)
  if(IS_DIRECTORY ${BUILT}/${name} OR IS_DIRECTORY ${SOURCE}/${name})
    continue()
  endif()
  string(APPEND entries "        \"${name}\",\n")
endforeach()
set(content "// Made by the build from the resources it ships (cmake/ShippedResources.cmake).
#include \"app/core/T2840ShippedResources.h\"

const std::vector<std::string>& T2840ShippedResources() {
    static const std::vector<std::string> s_aNames = {
${entries}    };
    return s_aNames;
}
")
# Written only when it changes, so that the program is not built again for nothing.
set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL content)
  file(WRITE ${OUTPUT} "${content}")
endif()
