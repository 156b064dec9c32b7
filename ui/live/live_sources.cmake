# Following the log in the desktop program: the reading of what the game appends, paced by timers, and
# what the main window shows of it.
list(APPEND UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/follow_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/follow_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/log_watch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/log_watch.h
)
