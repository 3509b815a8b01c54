# Installs the program `target` as part `component` of an installation, the
# part that becomes one Debian package. A stripped installation (every
# package, or cmake --install --strip) strips it as Debian strips programs:
# the symbols, and the compiler's notes in .comment and .note as well.
function(zrlconv_install_program target component)
    install(TARGETS ${target} COMPONENT ${component})
    set(installed "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>")
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                \"${installed}\" COMMAND_ERROR_IS_FATAL ANY)
        endif()"
        COMPONENT ${component})
endfunction()
