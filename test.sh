#!/usr/bin/env bash
# Installs what is missing, builds ZRLConv with every warning an error and
# runs every test: the tests of the release build (window tests on Qt's
# offscreen platform and at an X server of their own, Xvfb with openbox), the
# checks of an installation and of the Debian package, the library and
# command-line tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, each fuzzer for about a minute, and the same
# tests with the window's offscreen ones under ThreadSanitizer, for the
# threads that read, write and convert side by side and the window's worker;
# and zrlconv-cli with the library's tests built for Windows with MinGW-w64
# and run under Wine, and its zip package.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${SANITIZE_PACKAGES[@]}" "${WINDOW_PACKAGES[@]}" \
    "${DISPLAY_TEST_PACKAGES[@]}" "${PACKAGING_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"

# Each purpose builds in a folder of its own, so that no options carry over
# from one to another: build-test, build-sanitize, build-thread-sanitize and
# build-windows here, build for run.sh and build-bench for bench/run.sh.
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DZRLCONV_BENCHMARKS=ON
cmake --build build-test -j 2
ctest --test-dir build-test -j 2 --output-on-failure
scripts/check_install.sh build-test

# The sanitized builds run the window's tests on the offscreen platform;
# those at an X server drive the release build's window.
CC=clang CXX=clang++ cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZRLCONV_SANITIZE=address -DZRLCONV_FUZZ=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build build-sanitize -j 2
scripts/fuzz.sh build-sanitize "${FUZZ_SECONDS:-60}"
ctest --test-dir build-sanitize -j 2 --output-on-failure

# Qt's own libraries are not instrumented: tests/thread_sanitizer.supp says
# what is passed over in them.
CC=clang CXX=clang++ cmake -S . -B build-thread-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZRLCONV_SANITIZE=thread -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build build-thread-sanitize -j 2
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/thread_sanitizer.supp" \
    ctest --test-dir build-thread-sanitize -j 2 --output-on-failure

# Windows: a static zrlconv-cli.exe that needs only the system's DLLs, its
# tests under Wine (in a Wine prefix of the build's own, set up before the
# build runs the tests to list them), and the zip with the README and the
# licence.
cmake --toolchain cmake/mingw-w64.cmake -S . -B build-windows -DZRLCONV_WINDOW=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
scripts/wine.sh "$PWD/build-windows/wine-prefix" wineboot --init
cmake --build build-windows -j 2
scripts/check_windows_program.sh build-windows/cli/zrlconv-cli.exe
ctest --test-dir build-windows -j 2 --output-on-failure
(cd build-windows && cpack)
unzip -l build-windows/zrlconv-cli-*-windows-x86_64.zip | grep -E ' zrlconv-cli-[^/]*/(bin/zrlconv-cli\.exe|README\.md|LICENSE)$' | wc -l | grep -qx 3 \
    || { echo "the Windows zip lacks the program, the README or the licence" >&2; exit 1; }
