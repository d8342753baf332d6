#!/usr/bin/env bash
# The manual page and --help agree: every long option that the command's --help lists has an
# entry under the manual page's OPTIONS, and every entry there is an option of --help. For a
# command whose --help names --resume, the options it says --resume takes are in that synopsis.
# Usage: help_matches_man.sh PATH/TO/MANUAL COMMAND [ARGUMENT...]
set -euo pipefail
manual="$1"
shift
program=("$@")

# The option column of --help: "  -h,--help   Print ...", "  -h, --help  show ..." and
# "  --keys FILE   Key ..." (an option starts within four spaces; wrapped text further in).
help="$("${program[@]}" --help)"
help_options="$(sed -nE 's/^ {1,4}(-[a-zA-Z], ?)?(--[a-z0-9-]+).*/\2/p' <<<"$help" | sort -u)"
# The first line of each entry under OPTIONS: ".B \-\-headless", ".BI \-\-keys \" FILE\"" and
# ".BR \-h \", \" \-\-help" give --headless, --keys and --help.
man_options="$(awk '
  /^\.SH / { in_options = ($0 == ".SH OPTIONS") }
  in_options && tagged { print; tagged = 0 }
  in_options && /^\.TP/ { tagged = 1 }' "$manual" |
  grep -oE '\\-\\-[a-z0-9\\-]+' | sed 's/\\//g' | sort -u)"

if [ -z "$help_options" ] || [ -z "$man_options" ]; then
  echo "no options found: --help gave '${help_options}', the manual page '${man_options}'" >&2
  exit 1
fi

status=0
for option in $help_options; do
  if ! grep -qxF -- "$option" <<<"$man_options"; then
    echo "$option is in --help but has no entry under the manual page's OPTIONS" >&2
    status=1
  fi
done
for option in $man_options; do
  if ! grep -qxF -- "$option" <<<"$help_options"; then
    echo "$option has an entry in the manual page but is not an option of --help" >&2
    status=1
  fi
done
# The options --help says --resume takes are in the manual page's synopsis of --resume.
if ! grep -q -- '--resume' <<<"$help"; then
  exit "$status"
fi
resume_takes="$(sed -nE 's/^ +--resume .*takes (.*)/\1/p' <<<"$help" | grep -oE -- '--[a-z0-9-]+' || true)"
resume_synopsis="$(awk '/^\.SY/ { n = 0 } { n++ } n == 2 && /resume/ { on = 1 } on { print } /^\.YS/ { on = 0 }' "$manual" |
  grep -oE '\\-\\-[a-z0-9\\-]+' | sed 's/\\//g')"
if [ -z "$resume_takes" ]; then
  echo "--help does not say which options --resume takes" >&2
  status=1
fi
for option in $resume_takes; do
  if ! grep -qxF -- "$option" <<<"$resume_synopsis"; then
    echo "--help says --resume takes $option, but the manual page's synopsis of --resume lacks it" >&2
    status=1
  fi
done
exit "$status"
