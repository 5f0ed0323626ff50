# A returning player's headless start with a cached features document of about 50 MB in a fresh
# data folder: the worker reads it while the game clock runs, and the start must still arrive.
# cmake -DGAME=<laneweave> -DDATA=<folder> -P large_features_cache.cmake
file(REMOVE_RECURSE "${DATA}")
file(MAKE_DIRECTORY "${DATA}")
string(REPEAT "{\"id\":12345,\"on\":true,\"tags\":[1,2,3],\"name\":\"feature\"}," 1000000 items)
file(WRITE "${DATA}/cachedFeatures.json"
     "{\"status\":200,\"dateUpdated\":\"2024-01-01T00:00:00.000Z\",\"features\":{\"big\":{\"defaultValue\":[${items}0]}}}")
set(items "")
execute_process(COMMAND "${GAME}" --headless --returning-player --data "${DATA}"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
file(REMOVE_RECURSE "${DATA}")
if(NOT rc EQUAL 0 OR NOT out MATCHES "arrived: the main menu is ready")
  string(REGEX MATCHALL "[^\n]*(ran [0-9]+ frames|arrived|did not arrive|failed)[^\n]*" lines "${out}")
  message(FATAL_ERROR "the start with a large features cache did not arrive (exit ${rc}): ${lines}")
endif()
message(STATUS "arrived with a large features cache")
