#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer
# into ./build-asan and runs them there.  Undefined behaviour stops the
# test that meets it, as a memory fault or a leak does, so a clean run
# means none was met.
#
# Usage: bash scripts/sanitize.sh [jobs]   (jobs defaults to the core count)
# Extra arguments after the job count go to ctest (e.g. -R DxfImport).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${1:-$(nproc)}
shift || true

flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFERROWEN_BUILD_BENCH=OFF \
  "${launcher[@]}" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-asan -j "$jobs"

# Leaks inside the libraries we link (not our code) are listed, with the
# reason for each, in scripts/sanitize.supp.
supp="$(pwd)/scripts/sanitize.supp"
# allocator_may_return_null: an allocation too large to make fails as it
# does without the sanitizer (the program reports a bitmap it cannot make)
# instead of ending the test.  fast_unwind_on_malloc=0: whole stacks of
# every allocation, also through libraries built without frame pointers,
# so that a leak is told by where it was made and the suppressions name
# functions, not whole libraries.  intercept_tls_get_addr=0: the leak
# check's own thread dies (signal 11 in "Tracer") walking the dynamic TLS
# that the print support plugins leave behind with this compiler's runtime
# and glibc; the leak check still scans every thread's static TLS.
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:fast_unwind_on_malloc=0:strict_string_checks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
cd build-asan
ctest -j "$jobs" --output-on-failure "$@"
