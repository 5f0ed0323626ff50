game_benchmark(ui_text DEPS ui_text engine_ui engine_core engine_alloccount)
