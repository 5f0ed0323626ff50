game_benchmark(traffic DEPS traffic_spawner traffic_movement traffic_vehicles traffic_roads foundation_pooling
               engine_vehiclekit engine_physics engine_jobs engine_core engine_alloccount)
if(TARGET traffic_bench)
  target_compile_definitions(traffic_bench PRIVATE GAME_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
