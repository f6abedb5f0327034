#!/usr/bin/env bash
# scripts/check_layers on a copy of the tree: silent and 0 as it stands; each include that runs
# up a layer, quoted, in angle brackets, climbing with "..", or by a name relative to its own
# folder, is named and the check exits 1. A system header passes.
set -uo pipefail
. "$(dirname "$0")/common.bash"
source_dir=${QUILLDEN_SOURCE_DIR:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts"
cp "$source_dir/scripts/check_layers" "$work/scripts/"
cp -r "$source_dir/src" "$work/src"

out=$(bash "$work/scripts/check_layers" 2>&1)
expect_eq "0:" "$?:$out" "the tree as it stands"

printf '%s\n' '#include "core/../app/command_line.h"' '#include <cli/design_options.h>' \
  '#include "bom.h"' '#include <vector>' >> "$work/src/core/bom.cpp"
printf '%s\n' '  #  include <devices/module_loader.h>' >> "$work/src/plot/plot_module.cpp"
printf '%s\n' '#include "web/page_outputs.h"' >> "$work/src/app/main.cpp"
out=$(bash "$work/scripts/check_layers" 2>&1)
status=$?
expect_eq 1 "$status" "the check's status with the includes added"
for hit in 'core/bom.cpp:[0-9]+:#include "core/../app/command_line.h": core may include only core/\*' \
  'core/bom.cpp:[0-9]+:#include <cli/design_options.h>: core may include only core/\*' \
  'core/bom.cpp:[0-9]+:#include "bom.h": core' \
  'plot/plot_module.cpp:[0-9]+:  #  include <devices/module_loader.h>: plot may include only core/\* plot/\*' \
  'app/main.cpp:[0-9]+:#include "web/page_outputs.h": app'; do
  grep -qE -- "^$hit" <<< "$out" || fail "not named: $hit in [$out]"
done
expect_eq 5 "$(wc -l <<< "$out")" "lines reported (the system header passes)"
