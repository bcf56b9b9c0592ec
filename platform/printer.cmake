# morvane_printer: the two fiscal printer controls and their shared protocol
# tables.  morvane_printer_sim: the printer simulators (tests, benchmarks and
# the morvane-printer-sim program).
add_library(morvane_printer STATIC
  ${CMAKE_CURRENT_LIST_DIR}/PrinterProtocol.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HasarEnumeraciones.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HasarArgentina.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FiscalPrinterLibCtl.cpp
)
target_include_directories(morvane_printer PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvane_printer PUBLIC morvane_platform Qt6::Core Qt6::Network Qt6::SerialPort)

add_library(morvane_printer_sim STATIC
  ${CMAKE_CURRENT_LIST_DIR}/SimulatedPrinter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpPrinterSimulator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SerialPrinterSimulator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrinterSimulator.cpp
)
target_link_libraries(morvane_printer_sim PUBLIC morvane_printer Qt6::Network)

add_executable(morvane-printer-sim ${CMAKE_CURRENT_LIST_DIR}/morvane_printer_sim.cpp)
target_link_libraries(morvane-printer-sim PRIVATE morvane_printer_sim)
