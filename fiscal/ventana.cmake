# morvane_fiscal_app: the main window, the new-generation printer's holder and
# the workflows behind the window.  morvanu: the program.
add_library(morvane_fiscal_app STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Form1.h
  ${CMAKE_CURRENT_LIST_DIR}/Form1.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Form1_Cierres.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Form1_Estado.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Form1_Auditoria.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Form1_Descargas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PRNFiscal.h
  ${CMAKE_CURRENT_LIST_DIR}/PRNFiscal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModCierres.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModInformeEstado.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModInicioVentana.cpp
)
target_include_directories(morvane_fiscal_app PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvane_fiscal_app PUBLIC
  morvane_fiscal morvane_descargas morvane_inicio morvane_startup morvane_database morvane_printer Qt6::Widgets)

add_executable(morvanu ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(morvanu PRIVATE morvane_fiscal_app)

# morvane-impresora: writes this workstation's printer record when it has none.
add_executable(morvane-impresora ${CMAKE_CURRENT_LIST_DIR}/morvane_impresora.cpp)
target_link_libraries(morvane-impresora PRIVATE morvane_startup)
