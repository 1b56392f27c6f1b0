#!/usr/bin/env bash
# What --help, the manual pages and the README say about each program's options, settings, exit
# statuses and the files drive C: is found from agrees, and every exit status the code defines is
# among them.
#
#   documents_agree_test.sh <folder of the built programs> <source folder> <folder of the built
#                           manual pages>
set -u

bin="$1"
source="$2"
man="$3"
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

# The lines of a text from the line equal to $1 up to the next line matching $2.
section() { awk -v start="$1" -v stop="$2" '$0 == start {on = 1; next} on && $0 ~ stop {exit} on'; }
# The names of the settings a list of them defines, from lines such as "  KRX_PRINTER=<file>".
setting_names() { grep -oE "^ {$1}[A-Z_<>]+=" | tr -d ' =' | sort -u; }
# The options a list of them names, from lines such as "  -h, --help   show ..." after $1 blanks.
option_names() {
  sed -nE "s/^ {$1}(-[^ ,]*(, -[^ ,]*)*)( .*)?\$/\1/p" | tr ',' '\n' | tr -d ' ' | sort -u
}
words() { tr '\n' ' ' | sed 's/ $//'; }

# Checks that two lists (one item a line) hold the same items.
same() {
  local what="$1" first="$2" second="$3"
  [ "$first" = "$second" ] ||
    fail "$what: [$(words <<<"$first")] against [$(words <<<"$second")]"
}

# program, its README heading of exit statuses, the headers defining its exit statuses
check() {
  local program="$1" readme_heading="$2"
  shift 2
  local help page readme
  help="$("$bin/$program" --help)"
  page="$(groff -man -Tascii -P-cbou -rHY=0 -rLL=200n "$man/$(manual_name "$program").1")"
  readme="$(cat "$source/README.md")"

  local help_statuses page_statuses readme_statuses code_statuses
  help_statuses="$(section 'Exit status:' '^$' <<<"$help" | grep -oE '^  ([0-9]+|128\+n) ' |
    tr -d ' ' | sort -u)"
  page_statuses="$(section 'EXIT STATUS' '^[A-Z]' <<<"$page" | grep -oE '^ {7}([0-9]+|128\+n) ' |
    tr -d ' ' | sort -u)"
  readme_statuses="$(section "$readme_heading" '^#' <<<"$readme" |
    grep -oE '^\| ([0-9]+|128\+n) \|' | tr -d '| ' | sort -u)"
  code_statuses="$(cd "$source" && grep -hoE 'kExit[A-Za-z]+ = [0-9]+' "$@" |
    grep -oE '[0-9]+$' | sort -u)"
  [ -n "$help_statuses" ] || fail "$program --help lists no exit status"
  same "$program exit statuses, --help against the manual page" "$help_statuses" "$page_statuses"
  same "$program exit statuses, --help against the README" "$help_statuses" "$readme_statuses"
  local missing
  missing="$(comm -23 <(echo "$code_statuses") <(echo "$help_statuses"))"
  [ -z "$missing" ] || fail "$program: statuses in the code missing from --help: $(words <<<"$missing")"

  local help_options page_options option
  help_options="$(section 'Options:' '^$' <<<"$help" | option_names 2)"
  page_options="$(section 'OPTIONS' '^[A-Z]' <<<"$page" | option_names 7)"
  [ -n "$help_options" ] || fail "$program --help lists no option"
  same "$program options, --help against the manual page" "$help_options" "$page_options"
  for option in $help_options; do
    grep -qF "\`$option\`" <<<"$readme" || fail "$program: option $option missing from the README"
  done

  local help_settings page_settings name
  help_settings="$(section 'Settings (environment variables):' '^$' <<<"$help" | setting_names 2)"
  page_settings="$(section 'ENVIRONMENT' '^[A-Z]' <<<"$page" | setting_names 7)"
  [ -n "$help_settings" ] || fail "$program --help lists no setting"
  same "$program settings, --help against the manual page" "$help_settings" "$page_settings"
  for name in $help_settings; do
    grep -qF "\`$name=" <<<"$readme" || fail "$program: setting $name missing from the README"
  done

  # The files C: is found from, as --help lists them, in the manual page's FILES and the README.
  local help_files page_files file
  help_files="$(section "DOSBox configuration mounts as C:, from the first of these files that does so:" \
    '^[^ ]' <<<"$help" | awk '{print $1}')
$(grep -oE '\$\{XDG_DATA_HOME[^ ,]*' <<<"$help" | sort -u)"
  page_files="$(section 'FILES' '^[A-Z]' <<<"$page")"
  [ "$(wc -l <<<"$help_files")" -ge 4 ] || fail "$program --help does not say how C: is found"
  while read -r file; do
    grep -qF "$file" <<<"$page_files" || fail "$program: $file missing from the manual's FILES"
    grep -qF "\`$file" <<<"$readme" || fail "$program: $file missing from the README"
  done <<<"$help_files"
}

# The installer is built as bin/install and documented under its installed name.
manual_name() { [ "$1" = install ] && echo krx-install || echo "$1"; }

check install "### Exit statuses of \`install\`" install/installer.h terminal/program_entry.h
check VIEW-KRX "### Exit statuses of \`VIEW-KRX\`" view/run_viewer.h terminal/program_entry.h
[ "$failed" -eq 0 ] && echo "--help, manual pages and README agree"
exit "$failed"
