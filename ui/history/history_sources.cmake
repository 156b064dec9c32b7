# The history of fights in the desktop program: storing, the window «История боёв», the switch.
list(APPEND UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/history_keeper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/history_keeper.h
  ${CMAKE_CURRENT_LIST_DIR}/history_list_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/history_list_model.h
  ${CMAKE_CURRENT_LIST_DIR}/uHistory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uHistory.h
  ${CMAKE_CURRENT_LIST_DIR}/history_desk.cpp
  ${CMAKE_CURRENT_LIST_DIR}/history_desk.h
)
