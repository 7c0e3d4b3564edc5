# Fails unless `nm -D --defined-only` of the library lists exactly the six helpers.
# Run as: cmake -DNM=<nm> -DLIBRARY=<libmantle.so> -P CheckExports.cmake
cmake_minimum_required(VERSION 3.16)
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
                OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} could not read ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(found)
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-f]+ [A-Za-z] (.+)$")
    list(APPEND found "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(SORT found)
set(expected cleanVideoDisplayWnd disableMacWindowFullScreen enableMacWindowFullScreen
             getFileSystemFreeSize isMacWindowFullScreen toggleMacWindowFullScreen)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "exports differ:\n  exported: ${found}\n  expected: ${expected}")
endif()
