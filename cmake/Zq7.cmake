# Build helpers shared by the layers, tests, benchmarks and fuzzers.

set(ZQ7_BACKEND_DIRS headless virtual null glib gtk alsa portaudio ffmpeg module)
# Folders of a program of its own inside a layer, built apart from the layer's library.
set(ZQ7_PROGRAM_DIRS cli)

function(zq7_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(ZQ7_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

# A layer's library: the sources directly inside each of its subsystem folders (and the layer
# folder itself), never those of the backend folders.
function(zq7_layer name dir)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  set(sources "")
  foreach(f IN LISTS all)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/${dir} ${f})
    string(REPLACE "/" ";" parts "${rel}")
    set(is_backend FALSE)
    foreach(p IN LISTS parts)
      if(p IN_LIST ZQ7_BACKEND_DIRS)
        set(is_backend TRUE)
      endif()
    endforeach()
    list(GET parts 0 top)
    if(NOT is_backend AND NOT rel STREQUAL "main.cpp" AND NOT top IN_LIST ZQ7_PROGRAM_DIRS)
      list(APPEND sources ${f})
    endif()
  endforeach()
  add_library(${name} STATIC ${sources} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  zq7_warnings(${name})
endfunction()

# One room of the app's as a library: the sources directly inside the folders app/<dir> given.
function(zq7_room name)
  set(sources "")
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} STATIC ${sources} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  zq7_warnings(${name})
endfunction()

# One library of backends: every source under platform/<subsystem>/<kind>/ for the kinds given.
function(zq7_backends name kinds)
  set(sources "")
  foreach(kind IN LISTS kinds)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/*/${kind}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} STATIC ${sources} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  zq7_warnings(${name})
endfunction()

# The harnesses that drive a real backend (the movie import's decoder), and so need the build to
# have it.
set(ZQ7_REAL_BACKEND_HARNESSES movie_import_fuzz)

# The fuzz harnesses of this build: fuzz/<name>_fuzz.cpp, each with its corpus in fuzz/corpus/<name>/.
function(zq7_fuzz_harnesses out)
  file(GLOB harnesses CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*_fuzz.cpp)
  if(NOT ZQ7_FFMPEG)
    list(FILTER harnesses EXCLUDE REGEX "/movie_import_fuzz\\.cpp$")
  endif()
  set(${out} ${harnesses} PARENT_SCOPE)
endfunction()

# Links a harness with what it reads through.
function(zq7_link_harness target base)
  target_link_libraries(${target} PRIVATE zq7_app zq7_backends_headless)
  if(base IN_LIST ZQ7_REAL_BACKEND_HARNESSES)
    target_link_libraries(${target} PRIVATE zq7_backends_real zq7_backends_ffmpeg)
  endif()
endfunction()

function(zq7_fuzzers)
  zq7_fuzz_harnesses(harnesses)
  foreach(h IN LISTS harnesses)
    get_filename_component(base ${h} NAME_WE)
    add_executable(${base} ${h})
    zq7_warnings(${base})
    target_compile_options(${base} PRIVATE -fsanitize=fuzzer)
    target_link_options(${base} PRIVATE -fsanitize=fuzzer)
    zq7_link_harness(${base} ${base})
  endforeach()
endfunction()
