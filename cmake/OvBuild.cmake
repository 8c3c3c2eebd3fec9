# Helpers shared by every folder of the suite.

# The build tree's own registry hives (user and machine), used by tests and scripts/run.
set(OV_BUILD_REGISTRY_DIR ${CMAKE_BINARY_DIR}/registry/user)
set(OV_BUILD_MACHINE_REGISTRY_DIR ${CMAKE_BINARY_DIR}/registry/machine)

# ov_version(<target>): embeds the suite version in a section of its own (.ovversion),
# so that the version can be read from the file without loading it.
function(ov_version target)
  set(src ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.c)
  set(OV_VERSION_TEXT "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.${PROJECT_VERSION_TWEAK}")
  set(OV_VERSION_TARGET ${target})
  configure_file(${CMAKE_SOURCE_DIR}/cmake/version.c.in ${src} @ONLY)
  target_sources(${target} PRIVATE ${src})
endfunction()

# ov_library(<name> [SHARED|STATIC] [VISIBLE] SOURCES ... [LIBS ...] [PUBLIC_LIBS ...])
# A library of the suite, with the version section and headers reached from the source root.
# Deliverables are built with hidden visibility (exports are marked); VISIBLE, for the
# platform layers, exports everything.
function(ov_library name)
  cmake_parse_arguments(A "SHARED;STATIC;VISIBLE" "" "SOURCES;LIBS;PUBLIC_LIBS" ${ARGN})
  if(A_STATIC)
    add_library(${name} STATIC ${A_SOURCES})
  else()
    add_library(${name} SHARED ${A_SOURCES})
    ov_version(${name})
  endif()
  if(NOT A_VISIBLE)
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden
                                             VISIBILITY_INLINES_HIDDEN ON)
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_LIBS} PUBLIC ${A_PUBLIC_LIBS})
endfunction()

# The leak checker of this compiler's sanitizer runtime misreads the dynamic thread-local block
# of a library loaded with dlopen (our numeric libraries and engine keep thread-local state) and
# crashes at exit; it is told not to track dynamic thread-local blocks. Every test gets this.
set(OV_SANITIZER_TEST_ENV "ASAN_OPTIONS=intercept_tls_get_addr=0")

# Tests that load the browser engine: Qt WebEngine itself trips the new-delete-type-mismatch
# check and its leak report under AddressSanitizer (our code stays checked); Chromium runs
# without its sandbox when the tests run as root (the browser layer itself adds the flags that
# keep GPU use and background networking off).
set(OV_BROWSER_TEST_ENV "ASAN_OPTIONS=intercept_tls_get_addr=0:new_delete_type_mismatch=0:detect_leaks=0")
if(CMAKE_HOST_UNIX)
  execute_process(COMMAND id -u OUTPUT_VARIABLE OV_BUILD_UID OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(OV_BUILD_UID STREQUAL "0")
    list(APPEND OV_BROWSER_TEST_ENV "QTWEBENGINE_DISABLE_SANDBOX=1")
  endif()
endif()

# ov_test(<name> SOURCES ... [LIBS ...] [GUI]): a GoogleTest executable registered with CTest.
# GUI tests run with the offscreen Qt platform. Every test gets registry hives of its own and
# links the shared test helpers (testsupport/).
function(ov_test name)
  cmake_parse_arguments(A "GUI" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${A_LIBS} ov_testsupport GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  set(env "OV_SOURCE_DIR=${CMAKE_SOURCE_DIR}" "OV_BUILD_DIR=${CMAKE_BINARY_DIR}"
          "OV_TEST_TMP=${CMAKE_BINARY_DIR}/testtmp/${name}" "${OV_SANITIZER_TEST_ENV}" ${A_ENV})
  if(A_GUI)
    # Qt draws off screen; what fontconfig keeps for the life of the process is not reported.
    list(APPEND env "QT_QPA_PLATFORM=offscreen"
                    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan-gui.supp")
  endif()
  # The environment goes through a launcher, which discovery and every test run share
  # (a list-valued ENVIRONMENT property does not survive test discovery).
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR /usr/bin/env ${env})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()

# ov_bench(<name> SOURCES ... [LIBS ...]): a Google Benchmark program, never run by CI.
# Sources live in bench/; the folder whose code is measured registers them. The target
# ov_benchmarks builds them all (scripts/bench builds it in a release tree).
if(OV_BUILD_BENCH AND NOT TARGET ov_benchmarks)
  add_custom_target(ov_benchmarks)
endif()
function(ov_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT OV_BUILD_BENCH)
    return()
  endif()
  find_package(benchmark REQUIRED)
  add_executable(${name} ${A_SOURCES})
  add_dependencies(ov_benchmarks ${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
endfunction()

# ov_add_subdirectories(<dir>...): adds each folder (and, for a folder without a CMakeLists.txt
# of its own, each of its sub-folders that has one), so folders join the build as they gain code.
function(ov_add_subdirectories)
  foreach(dir ${ARGN})
    set(path ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
    if(EXISTS ${path}/CMakeLists.txt)
      add_subdirectory(${dir})
    elseif(IS_DIRECTORY ${path})
      file(GLOB subs RELATIVE ${path} ${path}/*)
      list(SORT subs)
      foreach(sub ${subs})
        if(EXISTS ${path}/${sub}/CMakeLists.txt)
          add_subdirectory(${dir}/${sub})
        endif()
      endforeach()
    endif()
  endforeach()
endfunction()

# ov_register_component(<target> [CONTROL]): after every build of the component library <target>, ovregsvr
# registers its classes (its ov_component_classes export) into the build tree's machine hive
# (OV_BUILD_MACHINE_REGISTRY_DIR), so that programs and tests run from the build tree find them.
# CONTROL marks a library of controls. The libraries are also listed (global properties
# OV_COMPONENTS and OV_CONTROL_COMPONENTS) for the application manager's installed file list.
function(ov_register_component target)
  cmake_parse_arguments(A "CONTROL" "" "" ${ARGN})
  if(A_CONTROL)
    set_property(GLOBAL APPEND PROPERTY OV_CONTROL_COMPONENTS ${target})
  else()
    set_property(GLOBAL APPEND PROPERTY OV_COMPONENTS ${target})
  endif()
  add_dependencies(${target} ovregsvr)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env "OV_MACHINE_REGISTRY_DIR=${OV_BUILD_MACHINE_REGISTRY_DIR}"
            "OV_REGISTRY_DIR=${OV_BUILD_REGISTRY_DIR}" "ASAN_OPTIONS=detect_leaks=0"
            $<TARGET_FILE:ovregsvr> --install -s $<TARGET_FILE:${target}>
    COMMENT "Registering ${target} in the build tree's registry"
    VERBATIM)
endfunction()

# ov_register_server(<target> <ProgID>): after every build of the program <target>, ovregsvr
# registers the ProgID as a class that the program serves out of process, with the program's
# full path, into the build tree's machine hive.
function(ov_register_server target progId)
  add_dependencies(${target} ovregsvr)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env "OV_MACHINE_REGISTRY_DIR=${OV_BUILD_MACHINE_REGISTRY_DIR}"
            "OV_REGISTRY_DIR=${OV_BUILD_REGISTRY_DIR}" "ASAN_OPTIONS=detect_leaks=0"
            $<TARGET_FILE:ovregsvr> --install -s --server ${progId} $<TARGET_FILE:${target}>
    COMMENT "Registering ${progId} (served by ${target}) in the build tree's registry"
    VERBATIM)
endfunction()
