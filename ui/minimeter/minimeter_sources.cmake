# The mini-meter: the small window over the game with the view the main window shows, its rows, its
# feed from the main window, its switches and their section of the settings file.
list(APPEND UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/keep_on_top.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keep_on_top.h
  ${CMAKE_CURRENT_LIST_DIR}/meter_look.cpp
  ${CMAKE_CURRENT_LIST_DIR}/meter_look.h
  ${CMAKE_CURRENT_LIST_DIR}/meter_rows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/meter_rows.h
  ${CMAKE_CURRENT_LIST_DIR}/mini_meter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mini_meter.h
  ${CMAKE_CURRENT_LIST_DIR}/mini_meter_feed.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mini_meter_feed.h
  ${CMAKE_CURRENT_LIST_DIR}/mini_meter_settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mini_meter_settings.h
  ${CMAKE_CURRENT_LIST_DIR}/mini_meter_switches.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mini_meter_switches.h
  ${CMAKE_CURRENT_LIST_DIR}/mini_meter_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mini_meter_window.h
)
