game_benchmark(startup DEPS app_types engine_startup engine_core engine_serialization game_startup core_scenes game_mainfsm
                            core_records foundation_localdata tutorial_data engine_alloccount)
if(TARGET startup_bench)
  target_compile_definitions(startup_bench PRIVATE GAME_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
