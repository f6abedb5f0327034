# Helpers shared by the end-to-end scripts: source "$(dirname "$0")/common.bash".
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
expect_eq() {  # expected actual what
  [ "$1" = "$2" ] || fail "$3: expected [$1], got [$2]"
}
expect_file_has() {  # file text
  grep -qF -- "$2" "$1" || fail "$1 lacks [$2]"
}
# Waits up to $2 seconds (default 10) for the command $1 to succeed.
wait_for() {
  local tries=$(( ${2:-10} * 10 ))
  while ((tries-- > 0)); do
    eval "$1" && return 0
    sleep 0.1
  done
  return 1
}
