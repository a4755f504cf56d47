# The first screen needs no network: the program must start without Qt Network and the proxy
# and Kerberos libraries it brings (the network module loads them later).
execute_process(COMMAND ldd ${PROGRAM} OUTPUT_VARIABLE libraries RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "ldd failed on ${PROGRAM}")
endif()
foreach(library libQt6Network libQCoro6Network libgssapi_krb5 libproxy)
    if(libraries MATCHES "${library}")
        message(FATAL_ERROR "${PROGRAM} loads ${library} at start:\n${libraries}")
    endif()
endforeach()
