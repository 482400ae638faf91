#!/usr/bin/env bash
# The picture viewer's thumbnail grid on folders of generated 12-megapixel
# JPEGs, beside vipsthumbnail, Qt's image reader at a scaled size and the
# DCT-scaled decode floor (djpeg -scale 1/8). For each count: the page cold
# (empty thumbnail cache) and warm (the cache its cold run wrote), each in
# its own process for its peak resident memory.
#
#   bench/editor/compare_thumbnails.sh [BUILD_DIR] [COUNT...]   (default: build 100 1000)
#
# Needs libvips-tools and libjpeg-turbo-progs. Files go to a temporary
# folder (about 2.5 MB a picture), removed at the end.
set -euo pipefail
build=${1:-build}
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(100 1000)
bench=$(find "$build" -name bench_thumbnails -type f -perm -u+x | head -1)
[ -n "$bench" ] || { echo "bench_thumbnails not built in $build" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

ms() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p"; }

printf '| files | page visible cold | page indexed cold | peak MB cold | page visible warm | page indexed warm | peak MB warm | djpeg 1/8 x32 | djpeg 1/8 all | vipsthumbnail x32 | vipsthumbnail all | vips peak MB | Qt reader x32 | Qt reader all |\n'
printf '|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n'
for n in "${counts[@]}"; do
  folder=$work/photos$n
  "$bench" generate "$folder" "$n" > /dev/null
  mapfile -t files < <(ls "$folder" | sort)
  first=("${files[@]:0:32}")

  cold=$(XDG_CACHE_HOME=$work/cache$n "$bench" page "$folder")
  warm=$(XDG_CACHE_HOME=$work/cache$n "$bench" page "$folder")

  t=$(date +%s%N); for f in "${first[@]}"; do djpeg -scale 1/8 "$folder/$f" > /dev/null; done; floor32=$(ms "$t")
  t=$(date +%s%N); for f in "${files[@]}"; do djpeg -scale 1/8 "$folder/$f" > /dev/null; done; floorall=$(ms "$t")

  mkdir -p "$work/vips"
  t=$(date +%s%N); (cd "$folder" && vipsthumbnail -s 128 -o "$work/vips/%s.png" "${first[@]}"); vips32=$(ms "$t")
  t=$(date +%s%N)
  vipspeak=$( { cd "$folder" && /usr/bin/time -f '%M' vipsthumbnail -s 128 -o "$work/vips/%s.png" "${files[@]}"; } 2>&1 | tail -1)
  vipsall=$(ms "$t")

  qt32=$("$bench" qt "$folder" 32 | field qt_ms)
  qtall=$("$bench" qt "$folder" "$n" | field qt_ms)

  printf '| %s | %s ms | %s ms | %s | %s ms | %s ms | %s | %s ms | %s ms | %s ms | %s ms | %s | %s ms | %s ms |\n' "$n" \
    "$(field visible_ms <<< "$cold")" "$(field indexed_ms <<< "$cold")" "$(field peak_rss_mb <<< "$cold")" \
    "$(field visible_ms <<< "$warm")" "$(field indexed_ms <<< "$warm")" "$(field peak_rss_mb <<< "$warm")" \
    "$floor32" "$floorall" "$vips32" "$vipsall" "$((vipspeak / 1024))" "$qt32" "$qtall"
  rm -rf "$folder" "$work/vips" "$work/cache$n"
done
