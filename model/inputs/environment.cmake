# The weather stations of the document model: the station list and picking, the project's
# stations, the climate cache, the project's and the strategy's environment; a piece of kv3dom (tests link it directly). Included from
# model/CMakeLists.txt, so paths are given from this file's folder.
set(env_dir ${CMAKE_CURRENT_LIST_DIR})
# An object library: its objects go into kv3dom beside the whole core, and the tests take them
# with the core.
add_library(kv3dom_environment OBJECT
  ${env_dir}/mod_Environment.cpp
  ${env_dir}/clsWSList.cpp
  ${env_dir}/clsWSData.cpp
  ${env_dir}/colWSData.cpp
  ${env_dir}/clsWeatherStation.cpp
  ${env_dir}/colWeatherStations.cpp
  ${env_dir}/EnvironmentCharts.cpp
  ${env_dir}/clsProjectEnv.cpp
  ${env_dir}/clsEAEnvironment.cpp)
set_target_properties(kv3dom_environment PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_include_directories(kv3dom_environment PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kv3dom_environment PUBLIC kv3dom_inputs kv3dom_core orfkv3_calendar)

find_package(Qt6 REQUIRED COMPONENTS Gui)
ov_test(kv3dom_environment_tests GUI
  SOURCES
    ${env_dir}/tests/StationListTest.cpp
    ${env_dir}/tests/WeatherStationsTest.cpp
    ${env_dir}/tests/ClimateCacheTest.cpp
    ${env_dir}/tests/ProjectEnvTest.cpp
    ${env_dir}/tests/EAEnvironmentTest.cpp
  LIBS kv3dom_environment ov_database Qt6::Gui
  ENV "OV_REGISTRY_DIR=${CMAKE_BINARY_DIR}/testtmp/kv3dom_environment_tests/registry/user"
      "OV_MACHINE_REGISTRY_DIR=${CMAKE_BINARY_DIR}/testtmp/kv3dom_environment_tests/registry/machine")
add_dependencies(kv3dom_environment_tests orf_unitcv orf_wsp kv3_sample_stations)
target_compile_definitions(kv3dom_environment_tests PRIVATE ORF_UNITCV_PATH="$<TARGET_FILE:orf_unitcv>"
  ORF_WSP_PATH="$<TARGET_FILE:orf_wsp>" KV3_PROGRAM_FOLDER="${CMAKE_BINARY_DIR}/bin")
target_include_directories(kv3dom_environment_tests PRIVATE ${CMAKE_SOURCE_DIR}/model/core/tests)
