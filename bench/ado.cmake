# Reading a 100,000-row recordset through the data objects against QSqlQuery
# over Qt's SQLite driver and against the bare SQLite C API on the same table.
find_package(Qt6 REQUIRED COMPONENTS Sql)
add_executable(bench_ado ${CMAKE_CURRENT_LIST_DIR}/ado_bench.cpp)
target_link_libraries(bench_ado PRIVATE morvane_ado SQLite::SQLite3 benchmark::benchmark Qt6::Sql)
target_compile_definitions(bench_ado PRIVATE MORVANE_DB_DIR="${MORVANE_DB_DIR}")
