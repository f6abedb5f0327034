# Writes CHANGELOG.md as a Debian changelog, the changelog.gz of the package:
#   awk -v package=NAME -v version=VERSION -v maintainer='NAME <ADDRESS>' -f debian_changelog.awk
#       CHANGELOG.md
# Each release, headed "## VERSION - YYYY-MM-DD", becomes an entry of that date; its "###"
# groups become items ("  * Added:"), their bullets sub-items, rewrapped within 78 columns, and a
# plain paragraph an item of its own. The "## Unreleased" section is left out: it is not in the
# package. The first release must be `version`, so a version bumped without its entry stops the
# build here.
function fail(message) {
  print "debian_changelog.awk: " FILENAME ":" FNR ": " message > "/dev/stderr"
  failed = 1
  exit 1
}

# Day of the week of a date, 0 for Sunday (Sakamoto's method).
function weekday(y, m, d,    t) {
  split("0 3 2 5 0 3 5 1 4 6 2 4", t, " ")
  if (m < 3) y -= 1
  return (y + int(y / 4) - int(y / 100) + int(y / 400) + t[m] + d) % 7
}

# The text gathered so far, as lines of at most 78 columns: `first` before the first line,
# `rest` before the others.
function flush(    words, count, i, line, out) {
  if (text == "") return
  count = split(text, words, " ")
  line = first
  for (i = 1; i <= count; ++i) {
    if (line != first && line != rest && length(line) + 1 + length(words[i]) > 78) {
      out = out line "\n"
      line = rest
    }
    line = (line == first || line == rest) ? line words[i] : line " " words[i]
  }
  entry = entry out line "\n"
  text = ""
}

function close_entry() {
  flush()
  if (!open_entry) return
  printf "%s (%s) unstable; urgency=medium\n\n%s\n -- %s  %s\n\n", package, entry_version, entry,
         maintainer, entry_date
  open_entry = 0
}

BEGIN {
  split("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec", months, " ")
  split("Sun Mon Tue Wed Thu Fri Sat", days, " ")
}

/^## / {
  close_entry()
  if ($0 == "## Unreleased") {
    skipping = 1
    next
  }
  skipping = 0
  if ($0 !~ /^## [0-9]+\.[0-9]+\.[0-9]+ - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$/)
    fail("a release is headed \"## VERSION - YYYY-MM-DD\", not \"" $0 "\"")
  entry_version = $2
  if (!releases++ && entry_version != version)
    fail("the latest release is " entry_version ", the project's version " version)
  split($4, ymd, "-")
  y = ymd[1] + 0; m = ymd[2] + 0; d = ymd[3] + 0
  entry_date = sprintf("%s, %02d %s %04d 12:00:00 +0000", days[weekday(y, m, d) + 1], d,
                       months[m], y)
  open_entry = 1
  entry = ""
  grouped = 0
  next
}

skipping || !open_entry { next }

/^### / {
  flush()
  entry = entry "  * " substr($0, 5) ":\n"
  grouped = 1
  next
}

/^- / {
  flush()
  first = grouped ? "    - " : "  * "
  rest = grouped ? "      " : "    "
  text = substr($0, 3)
  next
}

/^[ \t]*$/ {
  flush()
  next
}

{
  line = $0
  sub(/^[ \t]+/, "", line)
  if (text == "") {
    # A paragraph of its own.
    first = grouped ? "    " : "  * "
    rest = grouped ? "    " : "    "
    text = line
  } else {
    text = text " " line
  }
}

END {
  if (failed) exit 1
  close_entry()
  if (!releases) fail("no release")
}
