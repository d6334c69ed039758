#!/bin/sh
# Writes the class's models into the page's site: SITE/models/ with the
# model files of the folder MODELS (the names without an extension), the
# list models/index.txt (one name a line) and models/models.pack, all of
# them in one file (for each: its name, a line end, its length in bytes,
# a line end, its bytes), which the page fetches in one request; the list
# names it on a first line "#pack models.pack". Without MODELS the list is
# written empty, so the page asks for no file that is missing.
#   tools/web-class-models.sh SITE [MODELS]
# tools/build-web.sh runs it.
set -e
SITE=$1
MODELS=${2:-}
[ -n "$SITE" ] || { echo "usage: $0 SITE [MODELS]" >&2; exit 2; }
rm -rf "$SITE/models"
mkdir -p "$SITE/models"
: > "$SITE/models/index.txt"
[ -n "$MODELS" ] || exit 0
printf '#pack models.pack\n' >> "$SITE/models/index.txt"
: > "$SITE/models/models.pack"
for file in "$MODELS"/*; do
  name=$(basename "$file")
  case "$name" in *.*|\#*) continue ;; esac
  [ -f "$file" ] || continue
  cp "$file" "$SITE/models/$name"
  printf '%s\n' "$name" >> "$SITE/models/index.txt"
  printf '%s\n%s\n' "$name" "$(wc -c < "$file" | tr -d ' ')" >> "$SITE/models/models.pack"
  cat "$file" >> "$SITE/models/models.pack"
done
