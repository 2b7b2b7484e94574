#!/usr/bin/env bash
# How often a headless run touches the content folder: menu -> map -> a level with a few
# chains -> the level again (bench/content_reads.script). Counts the open and stat calls on
# content files under strace and names every file opened more than once; with every file
# parsed once and cached, that list is empty.
#
#   bench/content_reads.sh [build]        # the build folder, default build/
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
command -v strace >/dev/null || { echo "content_reads: strace is not installed" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
content="$(cd "$build/content" && pwd)"
strace -f -o "$work/trace" -e trace=openat,open,stat,lstat,newfstatat,statx,access \
  "$build/orchard" --headless --data "$work/data" --script "$here/content_reads.script" >/dev/null
on_content() { grep -F "\"$content/" "$work/trace" | grep -E "$1" || true; }
opens="$(on_content '(^|[^a-z])open(at)?\(')"
stats="$(on_content '(stat|fstatat|statx|access)\(')"
count() { if [ -z "$1" ]; then echo 0; else printf '%s\n' "$1" | wc -l; fi; }
echo "content opens: $(count "$opens")"
echo "content stats: $(count "$stats")"
echo "all opens:     $(grep -cE '(^|[^a-z])open(at)?\(' "$work/trace")"
echo "all stats:     $(grep -cE '(stat|fstatat|statx|access)\(' "$work/trace")"
echo "content files opened more than once:"
printf '%s\n' "$opens" | sed -n "s|.*\"$content/\([^\"]*\)\".*|\1|p" | sort | uniq -c |
  awk '$1 > 1 { printf "  %5d  %s\n", $1, $2; n++ } END { if (!n) print "  (none)" }'
echo "content files stat'ed more than twice:"
printf '%s\n' "$stats" | sed -n "s|.*\"$content/\([^\"]*\)\".*|\1|p" | sort | uniq -c |
  awk '$1 > 2 { printf "  %5d  %s\n", $1, $2; n++ } END { if (!n) print "  (none)" }'
