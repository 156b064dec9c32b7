# The window «Разбор боя» end to end, over a scratch program directory like the main window's.
add_executable(breakdown_window_test ${CMAKE_CURRENT_LIST_DIR}/breakdown_window_test.cpp)
set_target_properties(breakdown_window_test PROPERTIES AUTOMOC ON)
target_include_directories(breakdown_window_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(breakdown_window_test PRIVATE tallyscope_ui Qt6::Test tallyscope_options)
target_compile_definitions(breakdown_window_test PRIVATE TALLYSCOPE_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/resources")
add_test(NAME breakdown_window_test COMMAND breakdown_window_test)
set_tests_properties(breakdown_window_test PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
