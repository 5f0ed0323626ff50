# Configures a release package tree (scripts/build package) and reads what it would build: the
# game and no developer tool (no console, no debug screen, no forced crash, no Dear ImGui), and
# the one file that asks whether this is a development build is told it is not.
# Usage: cmake -DSOURCE=<checkout> -DBINARY=<scratch folder> -P package_has_no_dev_tools.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G Ninja -DCMAKE_BUILD_TYPE=Release
          -DGAME_DEV_TOOLS=OFF -DGAME_BUILD_TESTS=OFF -DGAME_BUILD_BENCH=OFF
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the release package did not configure:\n${err}")
endif()
file(READ ${BINARY}/build.ninja ninja)
if(NOT ninja MATCHES "build app/laneweave:")
  message(FATAL_ERROR "the release package builds no game")
endif()
# A tool's folder may be named as a configure input; what counts is an object or a library built
# from it, and Dear ImGui linked in.
file(GLOB tools RELATIVE ${SOURCE} ${SOURCE}/devtools/*)
# The value utilities and the weather are part of the game.
list(REMOVE_ITEM tools devtools/utilities devtools/weather devtools/CMakeLists.txt)
foreach(tool ${tools} engine/debugui)
  if(ninja MATCHES "${tool}/CMakeFiles/[A-Za-z0-9_]+\\.dir/")
    message(FATAL_ERROR "the release package still compiles ${tool}")
  endif()
endforeach()
foreach(lib "libengine_debugui" "libdevtools_options" "libdevtools_console" "libdevtools_panels"
            "libdevtools_leveldebug" "libdevtools_testsuite" "libdevtools_sandbox" "-limgui" "libimgui")
  string(FIND "${ninja}" "${lib}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the release package still links ${lib}")
  endif()
endforeach()
if(NOT ninja MATCHES "GAME_DEV_TOOLS=0")
  message(FATAL_ERROR "the release package does not tell the engine it is no development build")
endif()
message(STATUS "release package: the game without developer tools")
