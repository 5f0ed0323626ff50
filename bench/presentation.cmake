game_benchmark(presentation DEPS services_quality engine_render engine_camera engine_core engine_tasks
               engine_alloccount)
if(TARGET presentation_bench)
  target_compile_definitions(presentation_bench PRIVATE GAME_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
