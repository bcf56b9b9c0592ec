morvane_test(test_printer_protocol
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/printer_protocol_test.cpp
  LIBS morvane_printer)
morvane_test(test_printer_hasar_argentina
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/printer_hasar_argentina_test.cpp
  LIBS morvane_printer_sim)
morvane_test(test_printer_fiscal_printer_lib_ctl
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/printer_fiscal_printer_lib_ctl_test.cpp
  LIBS morvane_printer_sim)
morvane_test(test_printer_sim_program
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/printer_sim_program_test.cpp
  LIBS morvane_printer)
add_dependencies(test_printer_sim_program morvane-printer-sim)
target_compile_definitions(test_printer_sim_program PRIVATE
  MORVANE_PRINTER_SIM_PROGRAM="$<TARGET_FILE:morvane-printer-sim>")
