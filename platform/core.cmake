# morvane_platform: runtime rules, regional settings, text and record files,
# paths, message boxes and modal windows, outside programs, error forms.
add_library(morvane_platform STATIC
  ${CMAKE_CURRENT_LIST_DIR}/version.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VBError.h
  ${CMAKE_CURRENT_LIST_DIR}/Currency.h
  ${CMAKE_CURRENT_LIST_DIR}/Currency.cpp
  ${CMAKE_CURRENT_LIST_DIR}/regional.h
  ${CMAKE_CURRENT_LIST_DIR}/regional.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vb.h
  ${CMAKE_CURRENT_LIST_DIR}/vb.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnsiText.h
  ${CMAKE_CURRENT_LIST_DIR}/AnsiText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordFile.h
  ${CMAKE_CURRENT_LIST_DIR}/RecordFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paths.h
  ${CMAKE_CURRENT_LIST_DIR}/paths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui.h
  ${CMAKE_CURRENT_LIST_DIR}/ui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/process.h
  ${CMAKE_CURRENT_LIST_DIR}/process.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OnError.h
  ${CMAKE_CURRENT_LIST_DIR}/OnError.cpp
)
target_include_directories(morvane_platform PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvane_platform PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
