# The start-up, the look, Qt's own texts in Russian, error messages, how a run shows its progress, and
# the placement and scaling of every window.
list(APPEND UI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/app_theme.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app_theme.h
  ${CMAKE_CURRENT_LIST_DIR}/application.cpp
  ${CMAKE_CURRENT_LIST_DIR}/application.h
  ${CMAKE_CURRENT_LIST_DIR}/error_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/error_text.h
  ${CMAKE_CURRENT_LIST_DIR}/handler_guard.h
  ${CMAKE_CURRENT_LIST_DIR}/layout_font.h
  ${CMAKE_CURRENT_LIST_DIR}/layout_scale.h
  ${CMAKE_CURRENT_LIST_DIR}/modal_seams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modal_seams.h
  ${CMAKE_CURRENT_LIST_DIR}/outer_placement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/outer_placement.h
  ${CMAKE_CURRENT_LIST_DIR}/qt_translation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/qt_translation.h
  ${CMAKE_CURRENT_LIST_DIR}/run_progress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_progress.h
  ${CMAKE_CURRENT_LIST_DIR}/screen_fit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screen_fit.h
)
