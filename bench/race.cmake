game_benchmark(race DEPS race_states race_testing engine_core)
