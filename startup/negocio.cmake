# The shared business lookups of the sales components: exchange rates and
# payment-means rules, article resolution, table and account lookups.
add_library(morvane_negocio STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ModCotizaciones.h ${CMAKE_CURRENT_LIST_DIR}/ModCotizaciones.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModArticulos.h ${CMAKE_CURRENT_LIST_DIR}/ModArticulos.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModBusquedas.h ${CMAKE_CURRENT_LIST_DIR}/ModBusquedas.cpp
)
target_include_directories(morvane_negocio PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvane_negocio PUBLIC morvane_startup morvane_lookup morvane_database Qt6::Widgets)
