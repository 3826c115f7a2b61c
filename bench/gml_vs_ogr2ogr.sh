#!/usr/bin/env bash
# Our GML writer and reader beside GDAL's ogr2ogr on the same polygons, as whole processes run in
# turn (ours, theirs, ours, ...) so that a change of the machine's speed meets both alike:
#   writing: bench_gmlpeer write N   against  ogr2ogr -f GML (GML 3.2) from a CSV of WKT
#   reading: bench_gmlpeer read      against  ogr2ogr -f CSV of the file we wrote
#   scan:    bench_gmlpeer scan      the same file through our XML reader alone (the one under
#            the GML reader), against the same ogr2ogr: how much of its time the XML reader
#            leaves to the rest of the reading
# Prints, per size, the median wall seconds, processor seconds (user and system) and peak
# resident MiB of each, and the ratios theirs / ours of both times (above 1: ours is faster). On
# a busy machine the processor time is the steadier of the two.
# GDAL writes a .gfs description of the file it read on its first run and reads the file faster
# by it afterwards: the medians of three runs or more are its faster reading.
# Usage: bench/gml_vs_ogr2ogr.sh [build folder] [runs] [sizes...]; GML_PEER_WORK=read (or write)
# times only that side of the work.
set -euo pipefail
build="${1:-build}"
runs="${2:-3}"
shift $(( $# > 2 ? 2 : $# ))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000 1000000)
peer="$build/bench/bench_gmlpeer"
[ -x "$peer" ] || { echo "build $peer first"; exit 2; }
command -v ogr2ogr >/dev/null || { echo "ogr2ogr is not installed"; exit 2; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# One run: wall seconds, peak MiB and processor seconds on one line.
timed() {
    /usr/bin/time -f '%e %M %U %S' -o "$dir/time" "$@" >/dev/null 2>"$dir/err" || { cat "$dir/err"; exit 1; }
    awk '{ printf "%s %.0f %.2f\n", $1, $2 / 1024, $3 + $4 }' "$dir/time"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

compare() {
    local what=$1 size=$2
    : >"$dir/ours"; : >"$dir/theirs"
    for ((r = 0; r < runs; ++r)); do
        timed "${ours_cmd[@]}" >>"$dir/ours"
        timed "${theirs_cmd[@]}" >>"$dir/theirs"
    done
    local ot om oc tt tm tc
    ot=$(cut -d' ' -f1 "$dir/ours" | median); om=$(cut -d' ' -f2 "$dir/ours" | median)
    oc=$(cut -d' ' -f3 "$dir/ours" | median)
    tt=$(cut -d' ' -f1 "$dir/theirs" | median); tm=$(cut -d' ' -f2 "$dir/theirs" | median)
    tc=$(cut -d' ' -f3 "$dir/theirs" | median)
    printf '%-6s %8d  ours %7.2f s (cpu %7.2f) %6d MiB  ogr2ogr %7.2f s (cpu %7.2f) %6d MiB  ratio %.2f (cpu %.2f)\n' \
        "$what" "$size" "$ot" "$oc" "$om" "$tt" "$tc" "$tm" "$(echo "$tt / $ot" | bc -l)" "$(echo "$tc / $oc" | bc -l)"
}

for n in "${sizes[@]}"; do
    "$peer" csv "$n" "$dir/in.csv" >/dev/null
    ours_cmd=("$peer" write "$n" "$dir/ours.gml")
    # The GML driver cannot overwrite: each run starts without the file, as ours does.
    theirs_cmd=(sh -c 'rm -f "$1"; exec ogr2ogr -f GML -dsco FORMAT=GML3.2 "$1" "$2"' sh "$dir/theirs.gml" "$dir/in.csv")
    if [ "${GML_PEER_WORK:-}" != read ]; then
        compare write "$n"
    else
        "$peer" write "$n" "$dir/ours.gml" >/dev/null
    fi
    [ "${GML_PEER_WORK:-}" != write ] || { rm -f "$dir"/*.gml "$dir"/*.csv "$dir"/*.xsd "$dir"/*.gfs; continue; }
    ours_cmd=("$peer" read "$dir/ours.gml")
    theirs_cmd=(sh -c 'rm -f "$1"; exec ogr2ogr -f CSV "$1" "$2"' sh "$dir/out.csv" "$dir/ours.gml")
    compare read "$n"
    ours_cmd=("$peer" scan "$dir/ours.gml")
    compare scan "$n"
    rm -f "$dir"/*.gml "$dir"/*.csv "$dir"/*.xsd "$dir"/*.gfs
done
