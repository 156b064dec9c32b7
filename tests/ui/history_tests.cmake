# The history of fights in the desktop program, over a scratch program directory like the main window's.
add_executable(history_window_test ${CMAKE_CURRENT_LIST_DIR}/history_window_test.cpp)
set_target_properties(history_window_test PROPERTIES AUTOMOC ON)
target_include_directories(history_window_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(history_window_test PRIVATE tallyscope_ui Qt6::Test tallyscope_options)
target_compile_definitions(history_window_test PRIVATE TALLYSCOPE_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/resources")
add_test(NAME history_window_test COMMAND history_window_test)
set_tests_properties(history_window_test PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
