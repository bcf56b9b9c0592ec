# From starting morvanu on the sample database until its main window is
# painted, against a program that shows an empty window (both as processes).
add_executable(bench_arranque_morvanu ${CMAKE_CURRENT_LIST_DIR}/arranque_morvanu.cpp)
target_link_libraries(bench_arranque_morvanu PRIVATE morvane_fiscal)
# Named as the program: the start-up logs the access under the executable's name.
set_target_properties(bench_arranque_morvanu PROPERTIES OUTPUT_NAME morvanu
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/arranque)
add_executable(bench_arranque_vacia ${CMAKE_CURRENT_LIST_DIR}/arranque_vacia.cpp)
target_link_libraries(bench_arranque_vacia PRIVATE Qt6::Widgets)
target_include_directories(bench_arranque_vacia PRIVATE ${PROJECT_SOURCE_DIR})
add_executable(bench_arranque ${CMAKE_CURRENT_LIST_DIR}/arranque_bench.cpp)
target_link_libraries(bench_arranque PRIVATE morvane_ado benchmark::benchmark Qt6::Core)
target_compile_definitions(bench_arranque PRIVATE
  MORVANE_DB_DIR="${MORVANE_DB_DIR}"
  ARRANQUE_MORVANU="$<TARGET_FILE:bench_arranque_morvanu>"
  ARRANQUE_VACIA="$<TARGET_FILE:bench_arranque_vacia>"
  MORVANE_IMPRESORA="$<TARGET_FILE:morvane-impresora>")
add_dependencies(bench_arranque bench_arranque_morvanu bench_arranque_vacia morvane-impresora)
