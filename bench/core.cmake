game_benchmark(core DEPS engine_core engine_alloccount)
