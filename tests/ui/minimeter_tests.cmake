# The mini-meter: its rows as tables of cases, and its window, switches and settings on the offscreen
# platform.
add_executable(meter_rows_test ${CMAKE_CURRENT_LIST_DIR}/meter_rows_test.cpp)
set_target_properties(meter_rows_test PROPERTIES AUTOMOC ON)
target_link_libraries(meter_rows_test PRIVATE tallyscope_ui Qt6::Test tallyscope_options)
add_test(NAME meter_rows_test COMMAND meter_rows_test)

add_executable(mini_meter_test ${CMAKE_CURRENT_LIST_DIR}/mini_meter_test.cpp)
set_target_properties(mini_meter_test PROPERTIES AUTOMOC ON)
target_include_directories(mini_meter_test PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(mini_meter_test PRIVATE tallyscope_ui Qt6::Test tallyscope_options)
target_compile_definitions(mini_meter_test PRIVATE TALLYSCOPE_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/resources")
add_test(NAME mini_meter_test COMMAND mini_meter_test)
set_tests_properties(mini_meter_test PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
