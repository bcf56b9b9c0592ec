# morvane_velmprint: the suite's utility library and the skin control.
add_library(morvane_velmprint STATIC
  ${CMAKE_CURRENT_LIST_DIR}/VelmPrint2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clsUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clsUtilControles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clsIni.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clsSistema.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clsDialogoArchivo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegistroErrores.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkinFramework.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkinFramework.h
)
target_include_directories(morvane_velmprint PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvane_velmprint PUBLIC morvane_platform Qt6::Widgets)
