# Money formatting and amount reading, called once per grid cell by the sales windows.
add_executable(bench_fmtmoneda ${CMAKE_CURRENT_LIST_DIR}/fmtmoneda_bench.cpp)
target_link_libraries(bench_fmtmoneda PRIVATE morvane_startup benchmark::benchmark)
