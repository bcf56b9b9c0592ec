# Audit-tape download from the new-generation printer simulator over loopback,
# against a plain loopback socket copy of the same bytes.
add_executable(bench_printer ${CMAKE_CURRENT_LIST_DIR}/printer_bench.cpp)
target_link_libraries(bench_printer PRIVATE morvane_printer_sim benchmark::benchmark)
