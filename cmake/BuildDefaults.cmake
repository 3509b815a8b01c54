# What every target of the project is built with, carried by one interface
# target that each of them links: zrlconv_build_defaults.
#
# - Strict warnings. Qt and GoogleTest come in as system headers, so their
#   code does not trip them. Configure with -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
#   (as test.sh does) to fail on any of them.
# - The hardening of Debian's own builds: checked buffer functions where the
#   compiler optimises, and relocations made read-only once a program is
#   loaded. Not in the sanitizer and fuzzing builds, which instrument the same
#   functions their own way, nor for Windows, where MinGW-w64 would need its
#   libssp for the first and Windows's loader has no use for the second.
# - The sanitizers of ZRLCONV_SANITIZE, and the fuzzers' coverage in
#   everything they reach with ZRLCONV_FUZZ.
add_library(zrlconv_build_defaults INTERFACE)
target_compile_options(zrlconv_build_defaults INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion)

if(ZRLCONV_SANITIZE STREQUAL "address")
    target_compile_options(zrlconv_build_defaults INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(zrlconv_build_defaults INTERFACE -fsanitize=address,undefined)
elseif(ZRLCONV_SANITIZE STREQUAL "thread")
    target_compile_options(zrlconv_build_defaults INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(zrlconv_build_defaults INTERFACE -fsanitize=thread)
elseif(ZRLCONV_SANITIZE)
    message(FATAL_ERROR "ZRLCONV_SANITIZE is address, thread or empty, not ${ZRLCONV_SANITIZE}")
endif()

if(ZRLCONV_FUZZ)
    target_compile_options(zrlconv_build_defaults INTERFACE -fsanitize=fuzzer-no-link)
endif()

if(NOT ZRLCONV_SANITIZE AND NOT ZRLCONV_FUZZ AND NOT WIN32)
    target_compile_definitions(zrlconv_build_defaults INTERFACE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
    target_link_options(zrlconv_build_defaults INTERFACE
        $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:LINKER:-z,relro LINKER:-z,now>)
endif()
