# cmake -DBUILD_DIR=... -P check_layers.cmake
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target layer_include_down
                RESULT_VARIABLE down_result OUTPUT_VARIABLE down_output ERROR_VARIABLE down_output)
if(NOT down_result EQUAL 0)
    message(FATAL_ERROR "An include down the layers did not build:\n${down_output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target layer_include_up
                RESULT_VARIABLE up_result OUTPUT_VARIABLE up_output ERROR_VARIABLE up_output)
if(up_result EQUAL 0)
    message(FATAL_ERROR "An include up the layers (account -> signin) built")
endif()
if(NOT up_output MATCHES "signin/session.h: No such file or directory")
    message(FATAL_ERROR "An include up the layers failed for another reason:\n${up_output}")
endif()
message(STATUS "The account layer reaches core and not signin")
