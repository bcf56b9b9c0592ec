# The statement rewrites every query goes through (restricted views, the
# Oracle dialect) on a typical statement and on a long one.
add_executable(bench_dbdll ${CMAKE_CURRENT_LIST_DIR}/dbdll_bench.cpp)
target_link_libraries(bench_dbdll PRIVATE morvane_database benchmark::benchmark)
