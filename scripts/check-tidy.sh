#!/usr/bin/env bash
# clang-tidy with the project's .clang-tidy, every finding an error.
#   scripts/check-tidy.sh BUILD_DIR          the C++ files changed since the branch left main
#                                            (committed or not); on main itself, the last commit's
#   scripts/check-tidy.sh BUILD_DIR --all    every source file of the tree (about 10 minutes at 4 jobs)
# A changed header is checked through the source file of the same name, when there is one.
# BLOCKPARK_TIDY_BASE names another base than main; BLOCKPARK_TIDY_JOBS the parallel runs (4).
# Exits 77 (a skip) when clang-tidy or the build's compile_commands.json is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: check-tidy.sh BUILD_DIR [--all]}
mode=${2:-changed}
jobs=${BLOCKPARK_TIDY_JOBS:-4}
if ! command -v clang-tidy >/dev/null; then
    echo "SKIP: clang-tidy is not installed (Debian package clang-tidy); nothing checked"
    exit 77
fi
if [[ ! -f $build/compile_commands.json ]]; then
    echo "SKIP: $build/compile_commands.json is missing (configure with CMake first); nothing checked"
    exit 77
fi

if [[ $mode == --all ]]; then
    mapfile -t candidates < <(git ls-files -- '*.cpp')
else
    if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        echo "SKIP: not a git checkout, so no changed files to find; run with --all"
        exit 77
    fi
    base_ref=${BLOCKPARK_TIDY_BASE:-}
    if [[ -z $base_ref ]]; then
        for ref in main origin/main; do
            if git rev-parse --verify -q "$ref^{commit}" >/dev/null; then base_ref=$ref; break; fi
        done
    fi
    base=$(git merge-base HEAD "${base_ref:-HEAD}" 2>/dev/null || git rev-parse HEAD)
    if [[ $base == "$(git rev-parse HEAD)" ]] && git diff --quiet HEAD && git rev-parse -q --verify HEAD~1 >/dev/null; then
        base=$(git rev-parse HEAD~1) # on main: what the last commit changed
    fi
    mapfile -t candidates < <({
        git diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.h'
        git ls-files --others --exclude-standard -- '*.cpp' '*.h'
    } | sort -u)
fi

# Only files the build compiles can be checked (compile_commands.json gives their flags).
files=()
for f in "${candidates[@]}"; do
    [[ $f == *.h ]] && f=${f%.h}.cpp
    [[ -f $f ]] && grep -qF "\"file\": \"$PWD/$f\"" "$build/compile_commands.json" && files+=("$f")
done
mapfile -t files < <(printf '%s\n' "${files[@]}" | sed '/^$/d' | sort -u)
if ((${#files[@]} == 0)); then
    echo "no changed C++ file the build compiles; nothing to check"
    exit 0
fi

# A .clang-tidy that does not parse makes clang-tidy fall back to its defaults without failing.
if config_problem=$(clang-tidy --list-checks -p "$build" "${files[0]}" 2>&1 | grep -A2 'Error parsing\|error:'); then
    echo "$config_problem"
    echo "the .clang-tidy configuration does not parse"
    exit 1
fi

start=$SECONDS
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
printf '%s\0' "${files[@]}" |
    xargs -0 -P "$jobs" -n 1 clang-tidy -p "$build" --quiet --warnings-as-errors='*' >"$out" 2>/dev/null || status=$?
if ((status != 0)); then
    grep -E ': (warning|error): ' "$out" | sort -u || cat "$out"
    echo "clang-tidy found problems in the files above (${#files[@]} checked); mend them or, for a real false positive, add NOLINT(check) with the reason"
    exit 1
fi
echo "clang-tidy: ${#files[@]} files clean in $((SECONDS - start)) s"
