# Build helpers shared by every module: warnings, sanitizers, ccache, libraries, tests, benchmarks.

find_program(QV_CCACHE ccache)
if(QV_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${QV_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${QV_CCACHE})
endif()

# Every test program links the whole client: mold links it in a fraction of ld.bfd's time.
find_program(QV_MOLD mold)
if(QV_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

if(ASAN)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  add_compile_definitions(QV_ASAN=1)
  # Every test program links the whole program; full debug info made the sanitizer tree several
  # gigabytes. Line tables keep the reports' file:line, compressed to a fraction.
  # -O1, the level the sanitizers are made for, compiles a third quicker than -O2.
  if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
    foreach(lang C CXX)
      string(REGEX REPLACE "(^| )-g( |$)" " -g1 " flags "${CMAKE_${lang}_FLAGS_RELWITHDEBINFO}")
      string(REGEX REPLACE "(^| )-O2( |$)" " -O1 " flags "${flags}")
      set(CMAKE_${lang}_FLAGS_RELWITHDEBINFO "${flags}")
    endforeach()
  endif()
  add_compile_options(-gz)
  add_link_options(-Wl,--compress-debug-sections=zlib)
endif()

if(TSAN)
  if(ASAN)
    message(FATAL_ERROR "TSAN and ASAN cannot be combined: configure a build directory for each")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  add_compile_definitions(QV_TSAN=1)
endif()

# Fuzz targets need clang's libFuzzer; the whole tree then reports coverage to them.
option(QV_FUZZ "Build the libFuzzer targets and run each briefly as a test (clang only)" OFF)
set(QV_FUZZ_SECONDS 20 CACHE STRING "How long each fuzz target runs as a test")
if(QV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang" OR NOT ASAN)
    message(FATAL_ERROR "QV_FUZZ needs clang (CC=clang CXX=clang++) and ASAN=ON")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

set(QV_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)

# Unity builds: each target's sources compile in batches, one compiler run per batch, so that
# the headers the sources share are parsed once a batch rather than once a source. scripts/test
# (CI) builds so; a build for editing is quicker without (one changed source recompiles its
# batch). Batches follow the targets' source lists, so new sources join without edits. A source
# that cannot share a batch (a name of file scope used by another source of the batch, a macro
# that leaks) is fixed, or set apart by name with qv_unity_apart.
option(QV_UNITY "Compile each target's sources in batches (unity build)" OFF)
set(QV_UNITY_BATCH 12 CACHE STRING "Sources per batch of the unity build")
if(QV_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${QV_UNITY_BATCH})
endif()

# qv_unity_apart(<source>...): sources compiled on their own in a unity build, each with a
# comment at the call saying why.
function(qv_unity_apart)
  set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

function(qv_add_module_dir dir)
  if(EXISTS ${QV_SOURCE_ROOT}/${dir}/CMakeLists.txt)
    add_subdirectory(${QV_SOURCE_ROOT}/${dir} ${CMAKE_BINARY_DIR}/${dir})
  endif()
endfunction()

# Precompiled Qt and standard headers for the user interface library, where nearly every
# source includes them; with ccache, compiles that use the header are cached too. The header is
# forced into every source, so it hides a Qt include a source lacks: the release tree
# (scripts/build) is built without it.
option(QV_PCH "Precompile the Qt headers of the user interface library" ON)
if(QV_PCH AND QV_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${QV_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_C_COMPILER_LAUNCHER})
endif()
function(qv_qt_pch target)
  if(QV_PCH)
    target_precompile_headers(${target} PRIVATE
      <QApplication> <QDomDocument> <QFrame> <QHeaderView> <QLabel> <QMenu> <QMouseEvent>
      <QPainter> <QPushButton> <QResizeEvent> <QSettings> <QString> <QTimer> <QTreeWidget>
      <QWidget> <functional> <list> <map> <memory> <string> <vector>)
  endif()
endfunction()

function(qv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# qv_library(<name> SHARED|STATIC SOURCES ... [PUBLIC_DEPENDS ...] [DEPENDS ...])
# Shared libraries get hidden visibility and the private define <NAME>_LIBRARY, which their
# *_global.h turns into the export macro.
function(qv_library name kind)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PUBLIC_DEPENDS;INCLUDES" ${ARGN})
  add_library(${name} ${kind} ${ARG_SOURCES})
  string(TOUPPER ${name} upper)
  target_compile_definitions(${name} PRIVATE ${upper}_LIBRARY)
  if(ARG_DEPENDS)
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
  endif()
  if(ARG_PUBLIC_DEPENDS)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPENDS})
  endif()
  if(ARG_INCLUDES)
    target_include_directories(${name} PUBLIC ${ARG_INCLUDES})
  else()
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  qv_warnings(${name})
endfunction()

# qv_test(<name> SOURCES ... DEPENDS ... [ENVIRONMENT k=v ...] [LABELS ...] [SERIAL | DESKTOP]
#         [TIMEOUT s] [ISOLATED])
# One GoogleTest executable per module; ctest runs each test suite of it as a test, in one
# process ("<program>:<Suite>"), listed when ctest runs, so building never starts a test binary.
# SERIAL tests read back what reached the X screen, which windows of other tests could cover: each
# suite runs on an X server of its own (scripts/with-own-display, put before the program), so they
# need not run alone; the suites of one SERIAL program run one at a time (they share its output
# folders), and they start first (their cost), so that those chains end before the rest rather
# than after it. DESKTOP tests are SERIAL tests whose X server a window manager manages
# (scripts/with-own-desktop): for what it does with the program's windows (frames, places, full
# screen). TIMEOUT (600 s by default) is a guard against a hung test, not a measure; a suite gets
# two minutes more for each other test.
# ISOLATED runs each test in a process of its own: for programs whose tests start the whole
# client, which holds its application folder, singletons and X connection for the process.
function(qv_test name)
  cmake_parse_arguments(ARG "SERIAL;DESKTOP;ISOLATED" "TIMEOUT" "SOURCES;DEPENDS;ENVIRONMENT;LABELS"
                        ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock GTest::gtest_main
                        Threads::Threads)
  # A program with widgets of the client (or Qt's widgets) gets the guard against a modal box that
  # nobody answers (tests/boxguard), linked in whole so that it watches from the application's start.
  set(widgets OFF)
  foreach(dep IN LISTS ARG_DEPENDS)
    if(dep MATCHES "^(qv_|Qt5::Widgets$|Qt5::Test$|live_test_support$|playback_test_support$)")
      set(widgets ON)
    endif()
  endforeach()
  if(widgets AND TARGET box_guard AND NOT name STREQUAL "box_guard_tests")
    target_link_libraries(${name} PRIVATE box_guard)
    target_link_options(${name} PRIVATE "LINKER:--undefined=qv_box_guard_linked")
  endif()
  target_compile_definitions(${name} PRIVATE
    QV_TEST_DATA_DIR="${QV_SOURCE_ROOT}/tests/data"
    QV_TEST_BINARY_DIR="${CMAKE_BINARY_DIR}"
    QV_APP_DIR="${QV_APP_DIR}")
  qv_warnings(${name})
  # Test sources are built unoptimised: the tests spend their time in the libraries, and
  # GoogleTest's macros take three times as long to compile with optimisation.
  target_compile_options(${name} PRIVATE -O0)
  if(ASAN)
    # UBSan checks the client's code; on the tests' own code it took a third of their compile.
    target_compile_options(${name} PRIVATE -fno-sanitize=undefined)
  endif()
  set(env QT_QPA_PLATFORM=offscreen ${ARG_ENVIRONMENT})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  set(emulator "")
  set(lock "")
  set(serial_cost 0)
  if(ARG_SERIAL OR ARG_DESKTOP)
    set(runner with-own-display)
    if(ARG_DESKTOP)
      set(runner with-own-desktop)
    endif()
    set(emulator ${QV_SOURCE_ROOT}/scripts/${runner})
    set(lock ${name})
    set(serial_cost 1000)
  endif()
  # One ctest test per test suite (cmake/QvSuiteTests.cmake), listed when ctest runs.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(QV_CMAKE [==[${CMAKE_COMMAND}]==])
set(QV_NAME [==[${name}]==])
set(QV_EXE [==[$<TARGET_FILE:${name}>]==])
set(QV_EMULATOR [==[${emulator}]==])
set(QV_LIST [==[${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake]==])
set(QV_SETTINGS [==[${include_file}]==])
set(QV_ISOLATED ${ARG_ISOLATED})
set(QV_WORKDIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(QV_TIMEOUT ${ARG_TIMEOUT})
set(QV_LOCK [==[${lock}]==])
set(QV_SERIAL_COST ${serial_cost})
set(QV_ENV [==[${env}]==])
set(QV_LABELS [==[${name};${ARG_LABELS}]==])
include([==[${QV_SOURCE_ROOT}/cmake/QvSuiteTests.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# qv_fuzz(<name> SOURCES ... DEPENDS ... [SEEDS <dir>]): a libFuzzer program in
# <build>/bin, and a test that runs it for QV_FUZZ_SECONDS from the seed files. New inputs go
# to <build>/fuzz/<name>/corpus, crashing ones to <build>/fuzz/<name>/.
function(qv_fuzz name)
  cmake_parse_arguments(ARG "" "SEEDS" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} Threads::Threads)
  qv_warnings(${name})
  set(work ${CMAKE_BINARY_DIR}/fuzz/${name})
  file(MAKE_DIRECTORY ${work}/corpus)
  add_test(NAME fuzz.${name}
    COMMAND ${name} -max_total_time=${QV_FUZZ_SECONDS} -rss_limit_mb=4096 -timeout=10
            -print_final_stats=1 -artifact_prefix=${work}/ ${work}/corpus ${ARG_SEEDS})
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 600
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# qv_bench(<name> SOURCES ... DEPENDS ...): built with the tree, run by hand (scripts/bench).
function(qv_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench/bin)
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} Threads::Threads)
  qv_warnings(${name})
endfunction()
