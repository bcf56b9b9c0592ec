# The list lookup on a 100,000-row article table: from ConsultaSearch to the
# first rows on screen against the bare query, and one search keystroke (also
# on 1,000,000 rows).
add_executable(bench_lookup ${CMAKE_CURRENT_LIST_DIR}/lookup_bench.cpp)
target_link_libraries(bench_lookup PRIVATE morvane_lookup morvane_database morvane_ado SQLite::SQLite3 benchmark::benchmark Qt6::Widgets)
target_compile_definitions(bench_lookup PRIVATE MORVANE_DB_DIR="${MORVANE_DB_DIR}")
