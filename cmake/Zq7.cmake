# Build helpers shared by the layers, tests, benchmarks and fuzzers.

set(ZQ7_BACKEND_DIRS headless virtual null glib gtk alsa portaudio ffmpeg)

function(zq7_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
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
    if(NOT is_backend AND NOT rel STREQUAL "main.cpp")
      list(APPEND sources ${f})
    endif()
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

# Fuzz harnesses: fuzz/<name>_fuzz.cpp, each with its corpus in fuzz/corpus/<name>/.
function(zq7_fuzzers)
  file(GLOB harnesses CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*_fuzz.cpp)
  foreach(h IN LISTS harnesses)
    get_filename_component(base ${h} NAME_WE)
    add_executable(${base} ${h})
    zq7_warnings(${base})
    target_compile_options(${base} PRIVATE -fsanitize=fuzzer)
    target_link_options(${base} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${base} PRIVATE zq7_app zq7_backends_headless)
  endforeach()
endfunction()
