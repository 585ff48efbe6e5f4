#!/usr/bin/env bash
# scripts/check on a copy of the sources: it passes on them as they are, and each fault it guards
# against, put into the copy alone, makes it fail and name the file.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

parts=(src app bench tools tests .clang-format)
if git -C "$here" rev-parse --git-dir >/dev/null 2>&1; then
    git -C "$here" ls-files -z -- "${parts[@]}" | (cd "$here" && tar --null -T - -cf -) | tar -xf - -C "$dir"
else
    (cd "$here" && tar -cf - "${parts[@]}") | tar -xf - -C "$dir"
fi

"$here/scripts/check" "$dir" >"$dir/out" 2>&1 || { cat "$dir/out" >&2; fail "the sources as they are fail the check"; }

# expect_fault NAME FILE EXPECTED-TEXT EDIT...: applies the edit (a sed script) to FILE of the copy, runs
# the check, and puts the file back.
expect_fault() {
    local name=$1 file=$2 expected=$3
    shift 3
    cp "$dir/$file" "$dir/saved"
    sed -i "$@" "$dir/$file"
    cmp -s "$dir/$file" "$dir/saved" && fail "$name: the edit changed nothing in $file"
    if "$here/scripts/check" "$dir" >"$dir/out" 2>&1; then
        cat "$dir/out" >&2
        fail "$name: the check passed"
    fi
    grep -qF "$file" "$dir/out" || { cat "$dir/out" >&2; fail "$name: the check did not name $file"; }
    grep -qF "$expected" "$dir/out" || { cat "$dir/out" >&2; fail "$name: the check did not say \"$expected\""; }
    mv "$dir/saved" "$dir/$file"
}

# An include that points up: the ground floor reaching for the main window.
expect_fault "upward include" src/core/text.cpp "core includes no other folder" \
    's|^#include "core/text.h"$|#include "core/text.h"\n#include "shell/main_window.h"|'
expect_fault "widgets including a feature" src/widgets/labels.cpp "widgets includes core and widgets only" \
    's|^#include "widgets/labels.h"$|#include "widgets/labels.h"\n#include "board/board_store.h"|'
expect_fault "a feature including the shell" src/board/board_store.cpp "never includes the shell" \
    's|^#include "board/board_store.h"$|#include "board/board_store.h"\n#include "shell/main_window.h"|'
expect_fault "a Widgets header in core" src/core/text.cpp "core includes no Qt Widgets header" \
    's|^#include <QVariant>$|#include <QLineEdit>\n#include <QVariant>|'
expect_fault "a store including widgets" src/board/board_store.cpp "a store includes no widgets" \
    's|^#include "board/board_store.h"$|#include "board/board_store.h"\n\n#include "widgets/labels.h"|'
# An unformatted file.
expect_fault "unformatted file" src/core/text.cpp "is not formatted" \
    's|^namespace darvel {$|namespace darvel {\nint   badlyFormatted  =1;|'
# A statement written in a window.
expect_fault "SQL outside a store" src/board/drug_board_window.cpp "holds SQL text" \
    's|^namespace darvel {$|namespace darvel {\nconst QString kStatement = QStringLiteral("select * from rakid");|'

# And everything put back passes again.
"$here/scripts/check" "$dir" >"$dir/out" 2>&1 || { cat "$dir/out" >&2; fail "the restored sources fail the check"; }
echo "scripts/check: every fault fails it"
