game_benchmark(render DEPS engine_render engine_camera engine_core)
