game_benchmark(traffic DEPS traffic_spawner traffic_movement traffic_vehicles traffic_roads foundation_pooling
               engine_vehiclekit engine_physics engine_jobs engine_core engine_alloccount)
