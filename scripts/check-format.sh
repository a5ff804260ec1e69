#!/usr/bin/env bash
# Fails, naming each file, when a C++ file of the tree differs from the project's .clang-format.
# `clang-format -i FILE` (or `make format`) mends it. Exits 77 (a skip) when clang-format is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
    echo "SKIP: clang-format is not installed (Debian package clang-format); the format is not checked"
    exit 77
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' | while read -r f; do
        [[ -f $f ]] && echo "$f"; done)
else
    mapfile -t files < <(find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
fi
# One run over every file; its report names each line that differs.
if report=$(printf '%s\0' "${files[@]}" | xargs -0 clang-format --dry-run --Werror 2>&1); then
    echo "${#files[@]} files match .clang-format"
    exit 0
fi
mapfile -t bad < <(grep -oE '^[^:]+\.(cpp|h):[0-9]+:[0-9]+: error' <<<"$report" | cut -d: -f1 | sort -u)
if ((${#bad[@]} == 0)); then
    echo "$report"
    exit 1
fi
printf 'not formatted: %s\n' "${bad[@]}"
echo "${#bad[@]} of ${#files[@]} files differ from .clang-format: run clang-format -i on them (make format)"
exit 1
