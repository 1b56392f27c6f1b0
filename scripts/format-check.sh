#!/usr/bin/env bash
# Checks that clang-format, with the repository's .clang-format, would change nothing in any C++
# source, header or test the repository tracks; lists what it would change and fails if anything.
set -euo pipefail
cd "$(dirname "$0")/.."

files=()
while IFS= read -r -d '' file; do files+=("$file"); done < <(git ls-files -z -- '*.cpp' '*.h')
if [ ${#files[@]} -eq 0 ]; then
  echo "format-check: git lists no sources (not a git checkout?)" >&2
  exit 1
fi
clang-format --dry-run --Werror "${files[@]}"
echo "format-check: ${#files[@]} files as clang-format would have them"
