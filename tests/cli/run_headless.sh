#!/usr/bin/env bash
# The real program without a display: with --export-data, --export-picture,
# --export-summary and --save-lesson it opens no window, needs no X or Wayland server and
# writes exactly what was asked. Usage: run_headless.sh PROGRAM
set -euo pipefail
PROGRAM=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "headless: $*" >&2; exit 1; }
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL=C "$PROGRAM" "$@"; }
# WIDTHxHEIGHT of a PNG file, from its header.
png_size() {
  [[ $(head -c 8 "$1" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || fail "$1 is not a PNG file"
  local b
  read -r -a b < <(od -An -tu1 -j16 -N8 "$1")
  echo "$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]))x$(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))"
}
# The picture of WIDTHxHEIGHT device pixels with its caption band under it,
# as Save Picture writes it: the width exact, the band at most a third more.
expect_picture() {  # png width height what
  local size w h
  size=$(png_size "$1"); w=${size%x*}; h=${size#*x}
  (( w == $2 && h > $3 && h < $3 * 4 / 3 )) || fail "$4 is $size, not $2x$3 with a caption under it"
}

# The build has the name that --help and the README's examples call it by.
name=$(basename "$PROGRAM")
usage=$(run --help | sed -n '1s/^Usage: \([^ ]*\).*/\1/p')
[[ "$name" == "$usage" ]] || fail "the program is built as $name, but --help calls it $usage"
grep -q "^    $name --" "$(dirname "$0")/../../README.md" || fail "the README's examples do not call $name"

# All three outputs at once.
run --distribution Exponential --param lambda=2 --observations 30 --seed 12345 --iteration 200 \
  --export-data "$WORK/data.tsv" --export-picture "$WORK/run.png" --size 640x400 --scale 1.5 \
  --save-lesson "$WORK/week.samplora" 2>"$WORK/err" || fail "export ended with status $?: $(cat "$WORK/err")"
[[ ! -s "$WORK/err" ]] || fail "the export wrote to standard error: $(cat "$WORK/err")"
expect_picture "$WORK/run.png" 960 600 "the picture of 640x400 at 1.5"
[[ $(head -n 1 "$WORK/data.tsv") == $'distribution\tExponential (lambda)' ]] || fail "data: wrong first line"
grep -qx $'seed\t12345' "$WORK/data.tsv" || fail "data: no seed line"
[[ $(wc -l <"$WORK/data.tsv") -eq 206 ]] || fail "data: $(wc -l <"$WORK/data.tsv") lines, not 6 + 200"
[[ $(tail -n 1 "$WORK/data.tsv" | cut -f 1) == 200 ]] || fail "data does not end at sample 200"
grep -q '"iteration": 200,' "$WORK/week.samplora" || fail "lesson: no iteration 200"
grep -q '"lambda": 2$' "$WORK/week.samplora" || fail "lesson: no lambda 2"

# The lesson gives the same run again, on standard output, and its picture
# at the default size and at twice the pixels.
run "$WORK/week.samplora" --export-data - >"$WORK/again.tsv"
cmp -s "$WORK/data.tsv" "$WORK/again.tsv" || fail "the lesson's data differ from the first export"
run "$WORK/week.samplora" --export-picture "$WORK/default.png"
expect_picture "$WORK/default.png" 800 500 "the default picture"
run "$WORK/week.samplora" --export-picture "$WORK/double.png" --scale 2
expect_picture "$WORK/double.png" 1600 1000 "the picture at scale 2"

# A later kind and From Data: each lesson gives its run again. The population
# file is the kind a spreadsheet saves: CSV with a header, CR LF line ends.
run --distribution gamma --param k=0.5 --param theta=2 --observations 5 --seed 99 --samples 40 \
  --export-data "$WORK/gamma.tsv" --save-lesson "$WORK/gamma.samplora"
[[ $(head -n 3 "$WORK/gamma.tsv") == $'distribution\tGamma (k, theta)\nk\t0.5\ntheta\t2' ]] ||
  fail "gamma data: wrong header: $(head -n 3 "$WORK/gamma.tsv")"
run "$WORK/gamma.samplora" --export-data - | cmp -s "$WORK/gamma.tsv" - || fail "the gamma lesson's data differ"
printf 'height,\r\n172.5,\r\n168,\r\n181.25,\r\n' >"$WORK/heights.csv"
run --population "$WORK/heights.csv" --observations 3 --seed 5 --samples 20 \
  --export-data "$WORK/heights.tsv" --save-lesson "$WORK/heights.samplora"
[[ $(head -n 1 "$WORK/heights.tsv") == $'distribution\tFrom Data' ]] || fail "From Data: wrong first line"
[[ $(sed '1,/^iteration/d' "$WORK/heights.tsv" | cut -f 3- | tr '\t' '\n' | sort -u | tr '\n' ' ') == "168 172.5 181.25 " ]] ||
  fail "From Data drew values outside its population"
tr -d ' \n' <"$WORK/heights.samplora" | grep -q '"population":\[172.5,168,181.25\]' || fail "lesson: no population"
rm "$WORK/heights.csv"
# A table saved where ',' is the decimal sign, its column chosen by name; the
# summary of its run beside the data, and the column named on standard error.
printf 'height;weight\r\n1,72;80\r\n1,6;55,5\r\n' >"$WORK/body.csv"
run --population "$WORK/body.csv" --column weight --observations 2 --seed 5 --samples 10 \
  --export-data "$WORK/body.tsv" --export-summary "$WORK/body-summary.tsv" 2>"$WORK/err"
[[ $(cat "$WORK/err") == 'Population: body.csv, column 2 ("weight")' ]] || fail "--column said: $(cat "$WORK/err")"
[[ $(sed '1,/^iteration/d' "$WORK/body.tsv" | cut -f 3- | tr '\t' '\n' | sort -u | tr '\n' ' ') == "55.5 80 " ]] ||
  fail "the weight column was not the one read"
[[ $(head -n 2 "$WORK/body-summary.tsv") == $'statistic\tobserved\ttheory\ttheory is\nIteration\t10\t\t' ]] ||
  fail "summary: wrong head: $(head -n 2 "$WORK/body-summary.tsv")"
grep -q $'^x-Mean histogram\t' "$WORK/body-summary.tsv" || fail "summary: no bins of the mean"
run "$WORK/heights.samplora" --export-data - | cmp -s "$WORK/heights.tsv" - || fail "the From Data lesson's data differ"

# A lesson whose name is not UTF-8 (Latin-1 bytes) opens by its bytes; a name
# with a line end is refused on one line, with the line end escaped.
LATIN1=$WORK/le$'\xe7'on.samplora
cp "$WORK/week.samplora" "$LATIN1"
run "$LATIN1" --export-data - | cmp -s "$WORK/data.tsv" - || fail "a lesson with a Latin-1 name did not give its run"
STATUS=0
run "$WORK/a"$'\n'"b.samplora" --export-data - 2>"$WORK/err" >/dev/null || STATUS=$?
[[ $STATUS -eq 2 && $(wc -l <"$WORK/err") -eq 1 ]] || fail "a name with a line end printed: $(cat "$WORK/err")"
grep -qF 'a\x0ab.samplora' "$WORK/err" || fail "the line end was not escaped: $(cat "$WORK/err")"

# A refused output: status 2, one line, nothing written.
STATUS=0
run "$WORK/week.samplora" --export-picture "$WORK/p.png" --export-data "$WORK/no/d.tsv" 2>"$WORK/err" || STATUS=$?
[[ $STATUS -eq 2 ]] || fail "an unwritable output ended with status $STATUS, not 2"
[[ $(wc -l <"$WORK/err") -eq 1 ]] || fail "an unwritable output printed: $(cat "$WORK/err")"
[[ ! -e "$WORK/p.png" ]] || fail "the picture was written although the data could not be"

# A population that is no column of numbers: status 2, its line named, nothing written.
printf '1\n2\nabc\n' >"$WORK/bad.csv"
STATUS=0
run --population "$WORK/bad.csv" --export-data "$WORK/bad.tsv" 2>"$WORK/err" || STATUS=$?
[[ $STATUS -eq 2 ]] || fail "a bad population ended with status $STATUS, not 2"
[[ $(cat "$WORK/err") == "--population: Could not open \"$WORK/bad.csv\": Line 3 is not a number: \"abc\"." ]] ||
  fail "a bad population printed: $(cat "$WORK/err")"
[[ ! -e "$WORK/bad.tsv" ]] || fail "the data were written although the population was refused"

# What cannot be replaced is written to: /dev/stdout into a file and into a
# pipe, and a FIFO with a reader, which all stay what they were.
run "$WORK/week.samplora" --export-data /dev/stdout >"$WORK/stdout.tsv"
cmp -s "$WORK/data.tsv" "$WORK/stdout.tsv" || fail "--export-data /dev/stdout differs from the export"
run "$WORK/week.samplora" --export-data /dev/stdout | cmp -s "$WORK/data.tsv" - || fail "/dev/stdout into a pipe differs"
[[ -L /dev/stdout || -c /dev/stdout || -p /dev/stdout ]] || fail "/dev/stdout was replaced"
mkfifo "$WORK/fifo"
cat "$WORK/fifo" >"$WORK/fifo.tsv" &
run "$WORK/week.samplora" --export-data "$WORK/fifo"
wait
cmp -s "$WORK/data.tsv" "$WORK/fifo.tsv" || fail "the data written into a FIFO differ"
[[ -p "$WORK/fifo" ]] || fail "the FIFO was replaced"
# A file system that fills up during the export: a tmpfs of 64 KiB with an old
# export in it, mounted in a mount namespace of the export's own (as root, or
# in a user namespace where the machine lets anyone make one). The refusal
# gives the system's reason on one line; the old file stays, nothing is left.
full_export() {
  mount -t tmpfs -o size=64k samplora-test "$WORK/full" || exit 3
  printf 'old' >"$WORK/full/data.tsv"
  STATUS=0
  run --distribution normal --observations 1000 --samples 100 --iteration 100 --seed 1 \
    --export-data "$WORK/full/data.tsv" 2>"$WORK/err" || STATUS=$?
  [[ $STATUS -eq 2 ]] || fail "an export into a full file system ended with status $STATUS, not 2"
  [[ $(cat "$WORK/err") == "--export-data: Could not save \"$WORK/full/data.tsv\": No space left on device" ]] ||
    fail "an export into a full file system printed: $(cat "$WORK/err")"
  [[ $(cat "$WORK/full/data.tsv") == old ]] || fail "the full file system's old export was changed"
  [[ $(ls -A "$WORK/full") == data.tsv ]] || fail "the full file system holds: $(ls -A "$WORK/full")"
}
mkdir "$WORK/full"
namespace=""
for how in "-m --propagation private" "-r -m --propagation private"; do
  if unshare $how true 2>/dev/null; then namespace=$how; break; fi
done
if [[ -z $namespace ]]; then
  echo "headless: skipped the full file system: this machine allows no mount namespace"
else
  export -f full_export run fail
  export PROGRAM WORK
  STATUS=0
  unshare $namespace bash -c 'set -euo pipefail; full_export' || STATUS=$?
  if [[ $STATUS -eq 3 ]]; then
    echo "headless: skipped the full file system: no tmpfs could be mounted"
  elif [[ $STATUS -ne 0 ]]; then
    exit 1
  fi
fi
echo "headless: ok"
