# The fight's breakdown: the window «Разбор боя», its tables and its chart.
list(APPEND UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/breakdown_icon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/breakdown_icon.h
  ${CMAKE_CURRENT_LIST_DIR}/breakdown_models.cpp
  ${CMAKE_CURRENT_LIST_DIR}/breakdown_models.h
  ${CMAKE_CURRENT_LIST_DIR}/breakdown_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/breakdown_view.h
  ${CMAKE_CURRENT_LIST_DIR}/breakdown_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/breakdown_window.h
  ${CMAKE_CURRENT_LIST_DIR}/class_colours.cpp
  ${CMAKE_CURRENT_LIST_DIR}/class_colours.h
  ${CMAKE_CURRENT_LIST_DIR}/dps_chart.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dps_chart.h
)
