# Sourced by scripts/sanitize and scripts/replay: the build with
# AddressSanitizer and UndefinedBehaviorSanitizer (clang) in build-asan/, and
# the sanitizers' options. Every report stops the program that made it
# (-fno-sanitize-recover=all). Leaks are not checked: Qt keeps objects alive
# until exit. Optimised lightly, with line tables for the reports' stacks.

sanitize_flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

# sanitized_build [TARGET...]: configures build-asan/ and builds the targets
# (everything without arguments).
sanitized_build() {
  local launcher=()
  if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVIN_REPLAY=ON \
    "${launcher[@]}" "-DCMAKE_C_FLAGS=$sanitize_flags" "-DCMAKE_CXX_FLAGS=$sanitize_flags" \
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" >/dev/null
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build build-asan -j "${BUILD_JOBS:-$(nproc)}" "${targets[@]}"
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:suppressions=$PWD/scripts/sanitize.supp}
export QT_QPA_PLATFORM=offscreen
