include(${CMAKE_CURRENT_LIST_DIR}/DependencyCheck.cmake)

# Static, but shared in the sanitizer build: there every test program linking its own copy of
# the instrumented libraries made the tree too large for a CI machine's disk.
if(GAME_SHARED_LIBRARIES)
  set(GAME_LIBRARY_TYPE SHARED)
else()
  set(GAME_LIBRARY_TYPE STATIC)
endif()

# game_library(<name> [DEPS <targets...>] [TEST_DEPS <targets...>])
# One library per folder: every .cpp directly in the folder. If the folder has a
# tests/ sub-folder, its .cpp files become <name>_tests, registered with CTest.
function(game_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # Read by game_check_dependencies() once every folder is in.
  file(RELATIVE_PATH _reldir ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY GAME_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY GAME_LIB_DIR_${name} "${_reldir}")
  set_property(GLOBAL PROPERTY GAME_LIB_DEPS_${name} ${ARG_DEPS})
  set_property(GLOBAL PROPERTY GAME_LIB_TEST_DEPS_${name} ${ARG_TEST_DEPS})
  if(_sources)
    add_library(${name} ${GAME_LIBRARY_TYPE} ${_sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  if(GAME_BUILD_TESTS AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
    if(_tests)
      add_executable(${name}_tests ${_tests})
      target_link_libraries(${name}_tests PRIVATE ${name} engine_testing ${ARG_TEST_DEPS}
                            GTest::gmock GTest::gtest_main)
      gtest_discover_tests(${name}_tests
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        PROPERTIES ENVIRONMENT "GAME_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
        DISCOVERY_TIMEOUT 60)
    endif()
  endif()
endfunction()

# Adds every sub-folder of the current folder that has a CMakeLists.txt.
function(game_add_subfolders)
  file(GLOB _children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _children)
  foreach(child ${_children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

if(GAME_BUILD_TESTS)
  include(GoogleTest)
endif()
