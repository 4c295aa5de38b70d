# Draws the pictures once more into a fresh folder and checks that every file has the same bytes as
# the build's: the generator must not depend on the time, the machine's state or a random value.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/tests)
execute_process(COMMAND ${GENERATOR} --fonts ${FONTS} ${OUT} --tests ${OUT}/tests --icons ${OUT}/icons
  --app-id ${APP_ID} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the picture generator failed: ${result}")
endif()
# Every file the second run drew into again (by the glob pattern, files below it with RECURSE) has
# the bytes of the build's file of that name in built.
function(compare again built pattern what)
  file(${ARGN} drawn RELATIVE ${again} ${again}/${pattern})
  list(LENGTH drawn count)
  if(count EQUAL 0)
    message(FATAL_ERROR "the picture generator drew no ${what}")
  endif()
  foreach(name IN LISTS drawn)
    file(SHA256 ${again}/${name} second)
    file(SHA256 ${built}/${name} first)
    if(NOT second STREQUAL first)
      message(FATAL_ERROR "the ${what} ${name} differs between two runs of the generator")
    endif()
  endforeach()
endfunction()
compare(${OUT} ${BUILT} *.png picture GLOB)
compare(${OUT}/tests ${BUILT_TESTS} *.png "test picture" GLOB)
# The desktop's icons, the scalable ones among them.
compare(${OUT}/icons ${BUILT_ICONS} * icon GLOB_RECURSE)
file(REMOVE_RECURSE ${OUT})
