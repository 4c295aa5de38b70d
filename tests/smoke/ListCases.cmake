# Writes the cases of a gtest binary, as the names --gtest_filter takes, for ctest to read:
#   cmake -D EXECUTABLE=<binary> -D OUTPUT=<file> -P ListCases.cmake
execute_process(COMMAND "${EXECUTABLE}" --gtest_list_tests OUTPUT_VARIABLE listing ERROR_VARIABLE errors
  RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}${errors}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(cases "")
foreach(line IN LISTS lines)
  # A suite's line ends in its dot (a typed one's has its type after it); its cases follow, indented.
  if(line MATCHES "^([^ #]+)\\.")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([^ #]+)")
    list(APPEND cases "${suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()
file(WRITE "${OUTPUT}" "set(zq7_smoke_executable \"${EXECUTABLE}\")\nset(zq7_smoke_cases \"${cases}\")\n")
