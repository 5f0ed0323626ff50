game_benchmark(hud DEPS ui_hud ui_popups ui_screens ui_common engine_ui engine_render engine_alloccount race_contracts)
if(TARGET hud_bench)
  target_compile_definitions(hud_bench PRIVATE GAME_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
