game_benchmark(opponents DEPS traffic_ai traffic_movement traffic_vehicles traffic_roads core_vehicles
               engine_vehiclekit engine_physics engine_core engine_assets foundation_scriptable engine_alloccount)
if(TARGET opponents_bench)
  target_compile_definitions(opponents_bench PRIVATE GAME_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
