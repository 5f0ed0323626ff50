game_benchmark(ui DEPS engine_ui engine_text engine_alloccount)
if(TARGET ui_bench)
  target_compile_definitions(ui_bench PRIVATE GAME_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
