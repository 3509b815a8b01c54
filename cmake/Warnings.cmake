# Strict warnings for the project's own targets. Qt and GoogleTest come in as
# system headers, so their code does not trip them. Configure with
# -DCMAKE_COMPILE_WARNING_AS_ERROR=ON (as test.sh does) to fail on any of them.
function(zrlconv_strict_warnings)
    foreach(target IN LISTS ARGN)
        target_compile_options(${target} PRIVATE
            -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion)
    endforeach()
endfunction()
