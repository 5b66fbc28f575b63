# Target helpers shared by every folder.
#
#   qv_logic_library(NAME SOURCES ... [DEPS ...])   never links wx
#   qv_ui_library(NAME SOURCES ... [DEPS ...])      wx windows, dialogs, drawing
#   qv_program(NAME SOURCES ... [DEPS ...])         a program in build/bin
#   qv_test(NAME SOURCES ... [DEPS ...])            headless gtest executable
#   qv_gui_test(NAME SOURCES ... [DEPS ...])        gtest executable with a wxApp (runs under Xvfb)
#   qv_benchmark(NAME SOURCES ... [DEPS ...])       Google Benchmark, not run by ctest

set(QV_TEST_DATA_DIR ${CMAKE_SOURCE_DIR}/tests/data)
set(QV_SCREENSHOT_DIR ${CMAKE_BINARY_DIR}/screenshots)
# Tests never read or write the user's own settings, data or suite bus.
set(QV_TEST_HOME ${CMAKE_BINARY_DIR}/test-home)
file(MAKE_DIRECTORY ${QV_TEST_HOME}/config ${QV_TEST_HOME}/data ${QV_TEST_HOME}/cache)
set(QV_TEST_ENVIRONMENT
  "XDG_CONFIG_HOME=${QV_TEST_HOME}/config"
  "XDG_DATA_HOME=${QV_TEST_HOME}/data"
  "XDG_CACHE_HOME=${QV_TEST_HOME}/cache"
  # The suite's broadcasts of one build's tests never reach the programs of
  # another build's tests, nor the user's own programs.
  "QV_BUS_DIR=${QV_TEST_HOME}/bus"
  # The engine opens no viewer window after a run the tests start; a test
  # that wants one clears this for its own run.
  "QV_NO_VIEWER=1")
# The thread checker's build: what the toolkit's own libraries do among
# their threads is not reported (tools/tsan_suppressions.txt), and a report
# fails the test that made it, the programs it starts included.
if(QV_TSAN)
  list(APPEND QV_TEST_ENVIRONMENT
    "TSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tools/tsan_suppressions.txt:second_deadlock_stack=1:exitcode=66")
endif()

# One precompiled wx header shared by every ui target.
if(QV_WITH_WX)
  add_library(qv_wx_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/wx_pch.cpp)
  target_include_directories(qv_wx_pch PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_definitions(qv_wx_pch PUBLIC ${wxWidgets_DEFINITIONS})
  target_include_directories(qv_wx_pch SYSTEM PUBLIC ${wxWidgets_INCLUDE_DIRS})
  target_compile_options(qv_wx_pch PUBLIC ${wxWidgets_CXX_FLAGS})
  target_link_libraries(qv_wx_pch PUBLIC ${wxWidgets_LIBRARIES})
  target_precompile_headers(qv_wx_pch PUBLIC <wx/wx.h>)
endif()

# An installed program goes to <prefix>/bin, beside the share/quorvane
# folder it finds its resources in (<program folder>/../share/quorvane); a
# desktop program also gets its desktop entry and icon.
function(_qv_install_program name)
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(EXISTS ${CMAKE_SOURCE_DIR}/resources/desktop/${name}.desktop)
    install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/${name}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/${name}.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  endif()
endfunction()

# The standard headers nearly every logic source includes: parsed once per
# library instead of once per source (about a CPU-second each). Only headers
# that never change go here, so an edit rebuilds no more than before.
set(QV_STD_PCH_HEADERS <algorithm> <cstdio> <cstdlib> <cstring> <functional> <map> <memory> <string>
    <string_view> <vector>)

function(qv_logic_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS} Threads::Threads)
  if(QV_PCH)
    target_precompile_headers(${name} PRIVATE ${QV_STD_PCH_HEADERS})
  endif()
endfunction()

function(_qv_use_wx target)
  target_link_libraries(${target} PUBLIC qv_wx_pch)
  target_precompile_headers(${target} REUSE_FROM qv_wx_pch)
endfunction()

function(qv_ui_library name)
  if(NOT QV_WITH_WX)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  _qv_use_wx(${name})
endfunction()

function(qv_program name)
  if(NOT QV_WITH_WX)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  _qv_use_wx(${name})
  _qv_install_program(${name})
endfunction()

# A command-line tool without wx (dump programs, the engine adapter).
function(qv_tool name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  _qv_install_program(${name})
endfunction()

function(_qv_test_common name)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    UNITY_BUILD ${QV_UNITY_TESTS} UNITY_BUILD_BATCH_SIZE 8)
  target_compile_definitions(${name} PRIVATE
    QV_TEST_DATA_DIR="${QV_TEST_DATA_DIR}"
    QV_SCREENSHOT_DIR="${QV_SCREENSHOT_DIR}"
    QV_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
    QV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()

function(qv_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main)
  _qv_test_common(${name})
  # gtest's header costs each test source about two CPU-seconds to parse;
  # parsed once per executable it costs next to nothing.
  if(QV_PCH)
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> ${QV_STD_PCH_HEADERS})
  endif()
  # The discovered tests get their properties through three list expansions
  # (the discovery function, its generated script and the command it writes):
  # the environment's separators are escaped for each, or every entry after
  # the first would be taken for a property name.
  string(REPLACE ";" "\\\\\\\\\\\\\\;" environment "${QV_TEST_ENVIRONMENT}")
  # NO_PRETTY_VALUES: a parameter without a printer would otherwise put its
  # bytes (pointers included) into the name, which changes from build to build.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES TIMEOUT 300 ENVIRONMENT "${environment}")
endfunction()

# GUI tests: one executable, one wxApp, run as a whole (a wxApp per test
# case would cost a display connection each).
function(qv_gui_test name)
  if(NOT QV_WITH_WX)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} qv_gui_test_main GTest::gtest)
  _qv_use_wx(${name})
  _qv_test_common(${name})
  add_test(NAME ${name} COMMAND ${name})
  # GUI tests share one X display (focus, window placement, the clipboard):
  # they never run at the same time as each other.
  set_tests_properties(${name} PROPERTIES TIMEOUT 600 LABELS gui RESOURCE_LOCK x_display
    ENVIRONMENT "${QV_TEST_ENVIRONMENT}")
endfunction()

# Benchmark executables are build/bench/bench_<name> (a trailing
# "_benchmark" or "_benchmarks" dropped), where tools/bench.sh finds them;
# the target "benchmarks" builds them all. A benchmark that starts a program
# of the suite adds that program with add_dependencies.
function(qv_benchmark name)
  if(NOT benchmark_FOUND)
    return()
  endif()
  if(NOT TARGET benchmarks)
    add_custom_target(benchmarks)
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark)
  _qv_test_common(${name})
  string(REGEX REPLACE "_benchmarks?$" "" output ${name})
  if(NOT output MATCHES "^bench_")
    set(output bench_${output})
  endif()
  set_target_properties(${name} PROPERTIES OUTPUT_NAME ${output} RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  add_dependencies(benchmarks ${name})
endfunction()

# Splits source files into logic, ui and program mains (the names of three
# lists in the caller's scope).
macro(_qv_split_sources files logic ui mains)
  foreach(f ${files})
    if(f MATCHES "_main\\.cpp$")
      list(APPEND ${mains} ${f})
    elseif(f MATCHES "/ui/")
      list(APPEND ${ui} ${f})
    else()
      list(APPEND ${logic} ${f})
    endif()
  endforeach()
endmacro()

# The ui library of a subsystem and its programs, over the logic target lib.
function(_qv_ui_and_programs lib ui mains ui_deps)
  if(NOT QV_WITH_WX)
    return()
  endif()
  if(ui)
    qv_ui_library(${lib}_ui SOURCES ${ui} DEPS ${lib} ${ui_deps})
  endif()
  foreach(m ${mains})
    get_filename_component(stem ${m} NAME_WE)
    string(REGEX REPLACE "_main$" "" prog ${stem})
    if(ui)
      qv_program(${prog} SOURCES ${m} DEPS ${lib}_ui)
    else()
      qv_program(${prog} SOURCES ${m} DEPS ${lib} ${ui_deps})
    endif()
  endforeach()
endfunction()

# One subsystem folder (and everything below it):
#   *.cpp outside ui/ folders          -> logic library <lib>        (no wx)
#   *.cpp inside ui/ folders           -> ui library    <lib>_ui     (wx)
#   ui/<program>_main.cpp              -> program <program> in build/bin, linked with <lib>_ui
# Folders are globbed so that several people can add files at once without
# touching this file.
# EXCLUDE names sub-folders built by the folder's own CMakeLists instead.
function(qv_subsystem lib)
  cmake_parse_arguments(A "" "" "DEPS;UI_DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(sub ${A_EXCLUDE})
    list(FILTER all EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${sub}/")
  endforeach()
  set(logic "")
  set(ui "")
  set(mains "")
  _qv_split_sources("${all}" logic ui mains)
  if(NOT logic)
    set(logic ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  qv_logic_library(${lib} SOURCES ${logic} DEPS ${A_DEPS})
  _qv_ui_and_programs(${lib} "${ui}" "${mains}" "${A_UI_DEPS}")
endfunction()

# The layers of a top-level folder, lowest first, as cmake/layers.txt lists
# them (empty when the folder has none).
function(qv_layers_of folder out)
  file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/layers.txt lines REGEX "^layers[ \t]")
  set(result "")
  foreach(line ${lines})
    string(REGEX REPLACE "[ \t]+" ";" words "${line}")
    list(GET words 1 name)
    if(name STREQUAL folder)
      list(SUBLIST words 2 -1 result)
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# A top-level folder built in layers (cmake/layers.txt): the logic of each
# layer folder is its own library <lib>_<layer>, linked to the layer below
# it, so a lower layer cannot reach a higher one even at link time; <lib>
# stands for all of them. The ui/ folders of every layer make <lib>_ui, and
# ui/<program>_main.cpp a program, as qv_subsystem does.
function(qv_layered_subsystem lib)
  cmake_parse_arguments(A "" "" "DEPS;UI_DEPS" ${ARGN})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  qv_layers_of(${folder} layers)
  if(NOT layers)
    message(FATAL_ERROR "cmake/layers.txt lists no layers for ${folder}")
  endif()
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(below ${A_DEPS})
  set(ui "")
  set(mains "")
  set(placed "")
  foreach(layer ${layers})
    set(logic "")
    set(mine "")
    foreach(f ${all})
      if(f MATCHES "^${CMAKE_CURRENT_SOURCE_DIR}/${layer}/")
        list(APPEND mine ${f})
      endif()
    endforeach()
    list(APPEND placed ${mine})
    _qv_split_sources("${mine}" logic ui mains)
    if(NOT logic)
      set(logic ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
    endif()
    qv_logic_library(${lib}_${layer} SOURCES ${logic} DEPS ${below})
    set(below ${lib}_${layer})
  endforeach()
  list(REMOVE_ITEM all ${placed})
  if(all)
    message(FATAL_ERROR "Sources outside the layers of ${folder} (cmake/layers.txt): ${all}")
  endif()
  add_library(${lib} INTERFACE)
  target_link_libraries(${lib} INTERFACE ${below})
  _qv_ui_and_programs(${lib} "${ui}" "${mains}" "${A_UI_DEPS}")
endfunction()

# Tests of one subsystem: test_*.cpp outside ui/ -> <name>_tests (headless),
# ui/test_*.cpp -> <name>_gui_tests (under the wx harness).
function(qv_subsystem_tests name)
  cmake_parse_arguments(A "" "" "DEPS;UI_DEPS" ${ARGN})
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(logic "")
  set(ui "")
  set(support "")
  foreach(f ${all})
    get_filename_component(fn ${f} NAME)
    if(fn MATCHES "^bench_")
      # Benchmarks build on their own (qv_benchmark in the folder's CMakeLists).
    elseif(f MATCHES "/ui/" AND fn MATCHES "^test_")
      list(APPEND ui ${f})
    elseif(fn MATCHES "^test_")
      list(APPEND logic ${f})
    elseif(NOT f MATCHES "/ui/")
      list(APPEND support ${f})  # fixture builders shared by the tests
    endif()
  endforeach()
  if(logic)
    qv_test(${name}_tests SOURCES ${logic} ${support} DEPS ${A_DEPS})
  endif()
  if(ui)
    qv_gui_test(${name}_gui_tests SOURCES ${ui} ${support} DEPS ${A_DEPS} ${A_UI_DEPS})
  endif()
endfunction()
