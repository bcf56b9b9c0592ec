# The "Descargar" tab's downloads and the documents-report window.
add_library(morvane_descargas STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ModDescargas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmReporteDocHasar.cpp
)
set_target_properties(morvane_descargas PROPERTIES AUTOMOC ON)
target_include_directories(morvane_descargas PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvane_descargas PUBLIC
  morvane_fiscal morvane_printer morvane_startup morvane_platform Qt6::Widgets)
