# morvane_ado: the data objects (ado.h) over the embedded SQLite engine and ODBC.
add_library(morvane_ado STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ado.h
  ${CMAKE_CURRENT_LIST_DIR}/AdoBackend.h
  ${CMAKE_CURRENT_LIST_DIR}/AdoRecordsetData.h
  ${CMAKE_CURRENT_LIST_DIR}/AdoConnection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AdoRecordset.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BackendFactory.h
  ${CMAKE_CURRENT_LIST_DIR}/BackendFactory.cpp
)
target_include_directories(morvane_ado PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvane_ado PUBLIC morvane_platform Qt6::Core PRIVATE SQLite::SQLite3 ODBC::ODBC)
