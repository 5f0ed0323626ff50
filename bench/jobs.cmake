game_benchmark(jobs DEPS engine_jobs engine_core)
