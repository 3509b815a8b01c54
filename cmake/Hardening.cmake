# The programs and what they are built of are hardened as Debian builds its
# packages: checked buffer functions where the compiler optimises, and
# relocations made read-only once the program is loaded. Not in the sanitizer
# and fuzzing builds, which instrument the same functions their own way.
function(zrlconv_hardened)
    if(ZRLCONV_SANITIZE OR ZRLCONV_FUZZ)
        return()
    endif()
    foreach(target IN LISTS ARGN)
        target_compile_definitions(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL EXECUTABLE)
            target_link_options(${target} PRIVATE LINKER:-z,relro LINKER:-z,now)
        endif()
    endforeach()
endfunction()
