#!/usr/bin/env bash
# Measures a cold build of every target without the compiler cache: the
# CPU time (user + system) of the whole build and, per translation unit,
# CPU seconds and peak compiler memory. Prints the total and the most
# expensive units; the per-unit table is left in <build>/compile-costs.tsv.
# HL_MEASURE_QUIET (default 20) of the most expensive units are then timed
# again one at a time, free of the build's own contention.
#   bash scripts/measure-build.sh [build folder] [jobs]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-measure}"
jobs="${2:-$(nproc)}"
rm -rf "$build"
mkdir -p "$build"
log="$build/compile-costs.tsv"
wrapper="$build/measure-compile.sh"
cat > "$wrapper" <<'WRAP'
#!/usr/bin/env bash
# One compiler call under /usr/bin/time: user, system, peak KB, wall, output.
out=""; prev=""
for a in "$@"; do if [ "$prev" = "-o" ]; then out="$a"; fi; prev="$a"; done
exec /usr/bin/time -f "%U	%S	%M	%e	$out" -a -o "$HL_MEASURE_LOG" "$@"
WRAP
chmod +x "$wrapper"
# The wrapper takes the compiler cache's place, so nothing comes from a cache.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHL_CCACHE="$wrapper" > /dev/null
HL_MEASURE_LOG="$log" /usr/bin/time -f "%U %S %e" -o "$build/total.txt" cmake --build "$build" --parallel "$jobs" > "$build/build.log"
read -r user sys wall < "$build/total.txt"
awk -v u="$user" -v s="$sys" -v w="$wall" 'BEGIN {
  printf "cold build: %.0f s user + %.0f s system = %.1f CPU-minutes (%.0f s wall)\n", u, s, (u + s) / 60, w }'
echo "most expensive translation units (CPU s, peak MB):"
awk -F'\t' '{ printf "%7.1f s %6d MB  %s\n", $1 + $2, $3 / 1024, $5 }' "$log" | sort -gr > "$build/compile-costs-sorted.txt"
head -10 "$build/compile-costs-sorted.txt"
awk -F'\t' '$1 + $2 > 8 { n++ } $3 > 600 * 1024 { m++ } END {
  printf "units over 8 s: %d, over 600 MB: %d, of %d\n", n, m, NR }' "$log"

# Units compiled side by side share the machine, which inflates their times.
# The most expensive ones are compiled again one at a time, on a quiet machine.
quiet="${HL_MEASURE_QUIET:-20}"
if [ "$quiet" -gt 0 ]; then
  echo "the $quiet most expensive units again, one at a time (CPU s, peak MB):"
  python3 - "$build" "$quiet" <<'PY'
import json, os, re, subprocess, sys
build, count = sys.argv[1], int(sys.argv[2])
commands = {}
for entry in json.load(open(os.path.join(build, "compile_commands.json"))):
    match = re.search(r" -o (\S+)", entry["command"])
    if match:
        commands[match.group(1)] = entry
units = [line.split()[-1] for line in open(os.path.join(build, "compile-costs-sorted.txt"))]
units = [u for u in units if u in commands][:count]
over_time = over_memory = 0
for unit in units:
    entry = commands[unit]
    command = entry["command"]
    command = command.replace(" -o " + unit, " -o /dev/null", 1)
    timed = subprocess.run(["/usr/bin/time", "-f", "%U %S %M", "sh", "-c", command + " 2>/dev/null"],
                           cwd=entry["directory"], capture_output=True, text=True)
    user, system, kb = timed.stderr.split()[-3:]
    seconds, mb = float(user) + float(system), int(kb) // 1024
    over_time += seconds > 8
    over_memory += mb > 600
    print(f"{seconds:7.1f} s {mb:6d} MB  {unit}")
print(f"of these, over 8 s: {over_time}, over 600 MB: {over_memory}")
PY
fi
