# Run by CPack on the package's tree once it is installed there, before the package is made of it:
# what Debian asks of a package that `cmake --install` into a prefix need not do. The manual pages
# are compressed, and the changelog is made from the project's CHANGELOG, compressed alike (gzip -9n:
# the most, and no time stamp, so that the same sources make the same package).
set(root ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
if(NOT IS_DIRECTORY ${root}/share/man/man1)
  message(FATAL_ERROR "the package's tree has no manual pages: ${root}")
endif()
find_program(GZIP gzip REQUIRED)
file(GLOB pages ${root}/share/man/man1/*.1)
foreach(page IN LISTS pages)
  execute_process(COMMAND ${GZIP} -9nf ${page} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set(doc ${root}/share/doc/${CPACK_PACKAGE_NAME})
execute_process(COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${CPACK_ZQ7_CHANGELOG} -DOUTPUT=${doc}/changelog
  -DPACKAGE=${CPACK_PACKAGE_NAME} -DVERSION=${CPACK_PACKAGE_VERSION} -DMAINTAINER=${CPACK_PACKAGE_CONTACT}
  -P ${CMAKE_CURRENT_LIST_DIR}/DebianChangelog.cmake COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${GZIP} -9nf ${doc}/changelog COMMAND_ERROR_IS_FATAL ANY)
