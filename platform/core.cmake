add_library(morvane_platform STATIC
  ${CMAKE_CURRENT_LIST_DIR}/version.cpp
)
target_include_directories(morvane_platform PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvane_platform PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
