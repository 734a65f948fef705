#!/usr/bin/env bash
# ./dev.sh without a verb prints its usage: it must name every verb that
# dev.sh dispatches, and nothing it does not.
#   check_dev_usage.sh SOURCE_DIR
set -euo pipefail
dev="$1/dev.sh"

status=0
usage=$("$dev" 2>&1) || status=$?
if [[ $status -ne 2 ]]; then
  echo "FAIL: ./dev.sh without a verb exited $status, not 2"
  exit 1
fi
# The verbs of the case, and those the usage names.
dispatched=$(sed -n 's/^  \([a-z][a-z-]*\))$/\1/p' "$dev" | sort)
named=$(sed -n 's/^#   \.\/dev\.sh \([a-z][a-z-]*\).*/\1/p' <<<"$usage" | sort)
if [[ -z $dispatched ]]; then
  echo "FAIL: no verbs found in dev.sh"
  exit 1
fi
if [[ $dispatched != "$named" ]]; then
  echo "FAIL: the usage and the verbs differ (< dispatched, > in the usage):"
  diff <(echo "$dispatched") <(echo "$named") || true
  exit 1
fi
echo "the usage names all $(wc -l <<<"$dispatched") verbs"
