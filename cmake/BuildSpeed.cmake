# What makes a cold build short: precompiled headers and batched (unity) compiles.
# Most files include the standard library, glm, fmt, nlohmann-json and the engine's core headers,
# and every test GoogleTest, GMock and the world fixture; parsing them again for each file was most
# of a cold build. Each precompiled level below is compiled once and reused (REUSE_FROM) by every
# target that reaches its library through its links, so the flags match and no target sees the
# headers of a library it does not use. On top of that each target's files are compiled a few at
# a time in one batch, which shares what the headers instantiate.
# The fuzz build compiles every file on its own (no precompiled headers, no batches): clang refuses
# a header precompiled without the fuzzer's instrumentation, and one build should show that each
# file includes what it uses.

option(GAME_PRECOMPILED_HEADERS "Share precompiled headers between targets" ON)
option(GAME_UNITY_BUILD "Compile each target's files in batches" ON)
set(GAME_UNITY_BATCH 8 CACHE STRING "Files per batch when GAME_UNITY_BUILD is on")
if(GAME_BUILD_FUZZ)
  set(GAME_PRECOMPILED_HEADERS OFF)
  set(GAME_UNITY_BUILD OFF)
endif()
# The shared libraries of the sanitizer build compile position-independent and their programs do
# not, so one precompiled header cannot serve both; that build keeps the batches only.
if(GAME_SHARED_LIBRARIES)
  set(GAME_PRECOMPILED_HEADERS OFF)
endif()

# ccache caches compiles that use a precompiled header only with these (its manual's section on
# precompiled headers); set here so that every checkout gets them without a ccache.conf.
if(GAME_PRECOMPILED_HEADERS AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(CMAKE_CXX_COMPILER_LAUNCHER
      env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# Each level: the library whose users get it, more links its headers need, and its headers
# (a level holds the one before it too).
set(_game_pch_levels core serialization tests)
set(_game_pch_needs_core engine_core)
set(_game_pch_headers_core
  <algorithm> <any> <array> <atomic> <cassert> <charconv> <cmath> <coroutine> <cstdint> <cstdlib>
  <cstring> <exception> <filesystem> <functional> <iomanip> <iterator> <limits> <map> <memory>
  <mutex> <numeric> <optional> <random> <set> <span> <sstream> <stdexcept> <string> <string_view>
  <thread> <tuple> <type_traits> <typeindex> <unordered_map> <utility> <variant> <vector>
  <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>
  "${PROJECT_SOURCE_DIR}/engine/core/world.h" "${PROJECT_SOURCE_DIR}/engine/core/log.h"
  "${PROJECT_SOURCE_DIR}/engine/tasks/task.h" "${PROJECT_SOURCE_DIR}/engine/tasks/awaiters.h")
set(_game_pch_needs_serialization engine_serialization)
set(_game_pch_headers_serialization
  <nlohmann/json.hpp>
  "${PROJECT_SOURCE_DIR}/engine/serialization/json.h"
  "${PROJECT_SOURCE_DIR}/engine/serialization/type_registry.h")
set(_game_pch_needs_tests engine_testing)
set(_game_pch_links_tests GTest::gmock)
set(_game_pch_headers_tests
  <gtest/gtest.h> <gmock/gmock.h>
  "${PROJECT_SOURCE_DIR}/engine/testing/world_fixture.h")

# Every target whose usage requirements reach <target> through its links.
function(_game_link_closure target out)
  set(_seen "")
  get_target_property(_todo ${target} LINK_LIBRARIES)
  if(NOT _todo)
    set(_todo "")
  endif()
  while(_todo)
    list(POP_FRONT _todo _dep)
    if(_dep MATCHES "^\\$<" OR NOT TARGET ${_dep} OR _dep IN_LIST _seen)
      continue()
    endif()
    list(APPEND _seen ${_dep})
    get_target_property(_more ${_dep} INTERFACE_LINK_LIBRARIES)
    if(_more)
      list(APPEND _todo ${_more})
    endif()
  endwhile()
  set(${out} ${_seen} PARENT_SCOPE)
endfunction()

function(_game_targets_in dir out)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${_subdirs})
    _game_targets_in(${sub} _sub_targets)
    list(APPEND _targets ${_sub_targets})
  endforeach()
  set(${out} ${_targets} PARENT_SCOPE)
endfunction()

# The content generators' files each keep their own small JSON helpers under the same names.
set(_game_unity_skip_targets tools_content_gen)
# With the precompiled headers in front, GCC 12 inlines deeper into std::string copies in these
# files and reports bounds it cannot prove (its -Wstringop-overflow and -Warray-bounds false
# positives); compiled plainly they are clean, and the warnings stay on for everything else.
set(_game_plain_files
  engine/sdk/featureflags/decrypt.cpp
  engine/sdk/featureflags/tests/experiment_test.cpp
  engine/prefs/tests/store_file_integrity_test.cpp
  engine/prefs/tests/protected_prefs_test.cpp
  ui/runtime/tests/popups_test.cpp
  app/racerun/tests/xvfb_window_test.cpp)

# A file that includes the system EGL headers stays out of the batches: libepoxy's GL header
# carries its own copy of the Khronos types, which clashes with EGL's when EGL's come first.
function(_game_unity_build target)
  if(target IN_LIST _game_unity_skip_targets)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${GAME_UNITY_BATCH})
  # GCC takes a batched file for a header and warns of each test class deriving from its
  # file-local fixture.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  get_target_property(_sources ${target} SOURCES)
  get_target_property(_dir ${target} SOURCE_DIR)
  foreach(src ${_sources})
    if(NOT IS_ABSOLUTE ${src})
      set(src ${_dir}/${src})
    endif()
    if(src MATCHES "\\.cpp$" AND EXISTS ${src})
      file(STRINGS ${src} _egl REGEX "^#include <EGL/")
      file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${src})
      if(_egl OR _rel IN_LIST _game_plain_files)
        set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endif()
  endforeach()
endfunction()

function(_game_plain_compiles target)
  get_target_property(_sources ${target} SOURCES)
  get_target_property(_dir ${target} SOURCE_DIR)
  foreach(src ${_sources})
    if(NOT IS_ABSOLUTE ${src})
      set(src ${_dir}/${src})
    endif()
    file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${src})
    if(_rel IN_LIST _game_plain_files)
      set_source_files_properties(${src} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()

# Makes the precompiled levels (once every folder is in, so that their libraries exist).
function(_game_make_pch_levels out)
  set(_headers "")
  set(_made "")
  set(_empty ${CMAKE_BINARY_DIR}/precompiled/empty.cpp)
  file(CONFIGURE OUTPUT ${_empty} CONTENT "")
  foreach(level ${_game_pch_levels})
    if(NOT TARGET ${_game_pch_needs_${level}})
      continue()
    endif()
    list(APPEND _headers ${_game_pch_headers_${level}})
    add_library(game_pch_${level} OBJECT ${_empty})
    target_link_libraries(game_pch_${level} PRIVATE ${_game_pch_needs_${level}} ${_game_pch_links_${level}})
    target_precompile_headers(game_pch_${level} PRIVATE ${_headers})
    target_compile_options(game_pch_${level} PRIVATE -pthread)
    list(PREPEND _made ${level})
  endforeach()
  set(${out} ${_made} PARENT_SCOPE)
endfunction()

# Called once every folder is in: batches every target's files and gives each target the richest
# precompiled level its links allow.
function(game_speed_up_build)
  set(_levels "")
  if(GAME_PRECOMPILED_HEADERS)
    _game_make_pch_levels(_levels)
  endif()
  _game_targets_in(${PROJECT_SOURCE_DIR} _targets)
  foreach(target ${_targets})
    get_target_property(_type ${target} TYPE)
    if(NOT _type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    if(GAME_UNITY_BUILD)
      _game_unity_build(${target})
    endif()
    if(NOT _levels)
      continue()
    endif()
    _game_plain_compiles(${target})
    _game_link_closure(${target} _closure)
    foreach(level ${_levels})
      # The library a level is made from cannot use it: it would wait for itself.
      if(_game_pch_needs_${level} IN_LIST _closure AND NOT target STREQUAL _game_pch_needs_${level})
        target_precompile_headers(${target} REUSE_FROM game_pch_${level})
        # RE2's users get -pthread from its pkg-config flags, and GCC refuses a header precompiled
        # without _REENTRANT where it is defined: every user of a level compiles with it.
        target_compile_options(${target} PRIVATE -pthread)
        break()
      endif()
    endforeach()
  endforeach()
endfunction()
