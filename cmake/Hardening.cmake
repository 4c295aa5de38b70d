# The hardening of the binaries that ship: position-independent executables, the stack protector,
# FORTIFY's checked libc calls, and a read-only relocation table bound at start (relro, now). The
# flags are Debian's, from dpkg-buildflags with every hardening feature on, where it is present; the
# build type keeps its own optimisation and debug information. Elsewhere the same by hand.
function(zq7_harden)
  find_program(DPKG_BUILDFLAGS dpkg-buildflags)
  if(DPKG_BUILDFLAGS)
    foreach(kind CPPFLAGS CFLAGS CXXFLAGS LDFLAGS)
      execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                              ${DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
      separate_arguments(flags UNIX_COMMAND "${flags}")
      list(FILTER flags EXCLUDE REGEX "^-O|^-g|^-f(file|debug|macro)-prefix-map=")
      set(${kind} ${flags})
    endforeach()
    # PIE is the compiler's default where dpkg-buildflags is (its "pie" feature asks for none).
    string(JOIN " " shown ${CPPFLAGS} ${CXXFLAGS} ${LDFLAGS})
    message(STATUS "Hardened with dpkg-buildflags: ${shown}")
  else()
    # A compiler may define its own level of FORTIFY already.
    set(CPPFLAGS -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
    set(CFLAGS -fstack-protector-strong -Wformat -Werror=format-security)
    set(CXXFLAGS ${CFLAGS})
    set(LDFLAGS -Wl,-z,relro -Wl,-z,now)
    # The executables position-independent whatever the compiler's default.
    include(CheckPIESupported)
    check_pie_supported()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON PARENT_SCOPE)
    string(JOIN " " shown ${CPPFLAGS} ${CXXFLAGS} ${LDFLAGS})
    message(STATUS "Hardened without dpkg-buildflags: ${shown}")
  endif()
  foreach(flag IN LISTS CPPFLAGS)
    add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:${flag}>)
  endforeach()
  foreach(flag IN LISTS CFLAGS)
    add_compile_options($<$<COMPILE_LANGUAGE:C>:${flag}>)
  endforeach()
  foreach(flag IN LISTS CXXFLAGS)
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:${flag}>)
  endforeach()
  add_link_options(${LDFLAGS})
endfunction()
