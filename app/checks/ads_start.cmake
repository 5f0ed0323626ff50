# A returning player's headless start with each scripted ad outcome: an ad that fails, finds no
# fill or is closed never holds up the start-up or the menu, so every outcome arrives in about the
# frames of a watched one.
# cmake -DGAME=<laneweave> -DDATA=<folder> -P ads_start.cmake
set(frames "")
foreach(outcome watch fail nofill close)
  file(REMOVE_RECURSE "${DATA}")
  file(MAKE_DIRECTORY "${DATA}")
  execute_process(COMMAND "${GAME}" --headless --returning-player --ads ${outcome} --data "${DATA}"
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "arrived: the main menu is ready")
    message(FATAL_ERROR "--ads ${outcome}: the start did not arrive at the menu (exit ${rc})")
  endif()
  string(REGEX MATCH "ran ([0-9]+) frames" _ "${out}")
  set(n ${CMAKE_MATCH_1})
  if(outcome STREQUAL "watch")
    set(watched ${n})
  else()
    math(EXPR most "${watched} + ${watched} / 10 + 5")
    if(n GREATER most)
      message(FATAL_ERROR "--ads ${outcome} reached the menu after ${n} frames, a watched ad's start after ${watched}")
    endif()
  endif()
  list(APPEND frames "${outcome} ${n}")
endforeach()
file(REMOVE_RECURSE "${DATA}")
message(STATUS "frames to the menu: ${frames}")
