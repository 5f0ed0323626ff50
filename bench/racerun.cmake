game_benchmark(racerun DEPS app_racerun app_types engine_startup engine_core engine_serialization engine_alloccount)
if(TARGET racerun_bench)
  target_compile_definitions(racerun_bench PRIVATE GAME_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
