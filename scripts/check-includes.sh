#!/usr/bin/env bash
# Fails when a file includes what its folder may not (the folder table in
# DEVELOPERS.md, Layout, kept here as RULES: every folder's allowed includes),
# or when classes include each other in a circle (a class is a header with its
# source: A.cpp including B.h while B.cpp includes A.h is a circle too).
# Usage: scripts/check-includes.sh [ROOT]  (ROOT: a tree to check, default
# this checkout)
set -euo pipefail
ROOT=${1:-"$(dirname "$0")/.."}
cd "$ROOT"

# One row per folder: folder : what of the project it may include besides
# itself (folders, ending in /, or single files) : the libraries it may include.
# A file belongs to the longest folder that holds it (prob/kinds/X.h is
# prob/'s). Libraries: std (the C++ standard library and the compiler's vector
# instructions), os (the system's headers: POSIX, Windows), boost-math,
# fast_float, fmt, emscripten, and Qt by module (QtCore, QtGui, QtWidgets).
RULES='
platform/   :                                                        : std os
prob/       : platform/                                              : std boost-math
histogram/  : platform/                                              : std
sim/        : platform/ prob/ histogram/                             : std
picture/    : platform/ prob/ histogram/ sim/                        : std QtCore QtGui
lesson/     : platform/ prob/ histogram/ sim/                        : std QtCore
cli/        : platform/ prob/ histogram/ sim/ lesson/ picture/ app/SamploraVersion.h : std QtCore
ui/widgets/ : platform/ picture/                                     : std QtCore QtGui QtWidgets emscripten
ui/         : platform/ prob/ histogram/ sim/ picture/ lesson/ ui/widgets/ app/SamploraVersion.h : std QtCore QtGui QtWidgets emscripten
app/        : platform/ prob/ histogram/ sim/ picture/ lesson/ cli/ ui/widgets/ ui/ : std QtCore QtGui QtWidgets emscripten
'
# Single files that may include a library beyond their folder's row.
FILE_RULES='
platform/TextConvSeparatorQt.cpp : QtCore
platform/FloatChars.cpp          : fast_float fmt
'
# Circles between classes still to be broken, one a line: a circle whose
# classes are all on one line passes. A line that no circle needs any more
# fails the check until it goes.
ALLOWED_CIRCLES='
'

folders=$(awk -F: 'NF >= 3 { gsub(/ /, "", $1); print $1 }' <<<"$RULES")
present=()
for folder in $folders; do [[ -d "$folder" ]] && present+=("$folder"); done
[[ ${#present[@]} -gt 0 ]] || { echo "no folder of the table in $PWD"; exit 1; }

# Qt's headers tell which module a <QClass> include belongs to.
qt_headers=${SAMPLORA_QT_HEADERS:-}
[[ -d "$qt_headers/QtCore" ]] || qt_headers=""
if [[ -z "$qt_headers" ]]; then
  for query in "qtpaths6 --query QT_INSTALL_HEADERS" "qmake6 -query QT_INSTALL_HEADERS"; do
    qt_headers=$($query 2>/dev/null) && [[ -d "$qt_headers/QtCore" ]] && break
    qt_headers=""
  done
fi
if [[ -z "$qt_headers" ]]; then
  for dir in /usr/include/*/qt6 /usr/include/qt6 /usr/local/include/qt6; do
    [[ -d "$dir/QtCore" ]] && { qt_headers=$dir; break; }
  done
fi

includes=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^>"]+[>"]' "${present[@]}" \
             --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.inc' || true)
qt_modules=""
if [[ -n "$qt_headers" ]]; then
  for header in $(sed -nE 's/^[^:]+:[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*<(Q[A-Za-z0-9_]*)>.*/\1/p' \
                    <<<"$includes" | sort -u); do
    for module_dir in "$qt_headers"/Qt*/; do
      if [[ -f "$module_dir$header" ]]; then
        module=${module_dir%/}
        qt_modules+="Q|$header|${module##*/}"$'\n'
        break
      fi
    done
  done
fi

{
  awk -F: 'NF >= 3 { print "R|" $1 "|" $2 "|" $3 }' <<<"$RULES"
  awk -F: 'NF >= 2 { print "F|" $1 "|" $2 }' <<<"$FILE_RULES"
  awk 'NF { print "C|" $0 }' <<<"$ALLOWED_CIRCLES"
  printf '%s' "$qt_modules"
  sed -nE 's/^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]+)[>"].*/I|\1|\2|\3|\4/p' <<<"$includes"
} | awk -F'|' -v qt_found="$([[ -n "$qt_headers" ]] && echo 1 || echo 0)" '
function trim(s) { gsub(/^[ \t]+|[ \t]+$/, "", s); gsub(/[ \t]+/, " ", s); return s }
function has(list, word) { return index(" " list " ", " " word " ") > 0 }
function within(words, list,   w, n, i) {
  n = split(words, w, " ")
  for (i = 1; i <= n; i++) if (!has(list, w[i])) return 0
  return 1
}
# The table folder a path lies in (the longest that holds it), or "".
function folder_of(path,   i, best) {
  best = ""
  for (i = 1; i <= nfolders; i++)
    if (index(path, folder[i]) == 1 && length(folder[i]) > length(best)) best = folder[i]
  return best
}
function unit_of(path) { sub(/\.(h|hpp|cpp|inc)$/, "", path); return path }
function library_of(header) {
  if (header ~ /^Qt[A-Za-z0-9]*\//) { sub(/\/.*/, "", header); return header }
  if (header ~ /^Q/) return (header in qt_module) ? qt_module[header] : (qt_found ? "no Qt module" : "Qt")
  if (header ~ /^boost\/math\//) return "boost-math"
  if (header ~ /^boost\//) return "boost"
  if (header ~ /^fast_float\//) return "fast_float"
  if (header ~ /^fmt\//) return "fmt"
  if (header ~ /^emscripten(\/|\.h$)/) return "emscripten"
  if (header ~ /^(unistd|fcntl|io|process|windows)\.h$/ || header ~ /^sys\//) return "os"
  if (header ~ /^[a-z_]+$/ || header ~ /^[a-z0-9]*intrin\.h$/) return "std"
  return "an unknown library"
}
function problem(text) { print text; status = 1 }
function add_edge(g, u, v, where) {
  if ((g, u, v) in edge) return
  edge[g, u, v] = where
  adj_n[g, u]++
  adj[g, u, adj_n[g, u]] = v
  if (!((g, u) in node)) { node[g, u] = 1; nodes[g, ++node_n[g]] = u }
  if (!((g, v) in node)) { node[g, v] = 1; nodes[g, ++node_n[g]] = v }
}
# Tarjan: the strongly connected components of graph g; each of more than one
# node is a circle, its members in comp[g, c, 1..comp_n[g, c]].
function strong(g, u,   i, v, w) {
  index_of[g, u] = low[g, u] = ++counter
  stack[++sp] = u; on_stack[g, u] = 1
  for (i = 1; i <= adj_n[g, u]; i++) {
    v = adj[g, u, i]
    if (!((g, v) in index_of)) {
      strong(g, v)
      if (low[g, v] < low[g, u]) low[g, u] = low[g, v]
    } else if (on_stack[g, v] && index_of[g, v] < low[g, u]) low[g, u] = index_of[g, v]
  }
  if (low[g, u] == index_of[g, u]) {
    ++comps[g]
    do {
      w = stack[sp--]; on_stack[g, w] = 0
      comp[g, comps[g], ++comp_n[g, comps[g]]] = w
      in_comp[g, w] = comps[g]
    } while (w != u)
  }
}
function components(g,   i) {
  for (i = 1; i <= node_n[g]; i++)
    if (!((g, nodes[g, i]) in index_of)) strong(g, nodes[g, i])
}
# The members of component c, sorted, as one line.
function members(g, c,   i, t) {
  t = comp[g, c, 1]
  for (i = 2; i <= comp_n[g, c]; i++) t = t " " comp[g, c, i]
  return sorted_words(t)
}
# One way round component c from its first member, each step with the include
# that makes it.
function way_round(g, c,   start, queue, head, tail, from, u, v, i, n, step, path) {
  start = comp[g, c, 1]
  head = 1; tail = 0; queue[++tail] = start
  while (head <= tail && !(start in from)) {
    u = queue[head++]
    for (i = 1; i <= adj_n[g, u]; i++) {
      v = adj[g, u, i]
      if (in_comp[g, v] == c && !(v in from)) { from[v] = u; queue[++tail] = v }
    }
  }
  n = 0; v = start
  do { step[++n] = edge[g, from[v], v]; v = from[v] } while (v != start)
  path = ""
  for (i = n; i >= 1; i--) path = path "\n    " step[i]
  return path
}
function sorted_words(s,   m, n, i, j, t) {
  n = split(s, m, " ")
  for (i = 2; i <= n; i++) for (j = i; j > 1 && m[j - 1] > m[j]; j--) { t = m[j]; m[j] = m[j - 1]; m[j - 1] = t }
  t = m[1]
  for (i = 2; i <= n; i++) t = t " " m[i]
  return t
}
$1 == "R" {
  f = trim($2); folder[++nfolders] = f
  may[f] = trim($3); libs[f] = trim($4)
  n = split(may[f], t, " ")
  for (i = 1; i <= n; i++) if (t[i] ~ /\/$/) add_edge("folders", f, t[i], f " may include " t[i])
  next
}
$1 == "F" { file_libs[trim($2)] = trim($3); next }
$1 == "C" { allowed[++nallowed] = trim($2); next }
$1 == "Q" { qt_module[$2] = $3; next }
$1 == "I" {
  file = $2; line = $3; quoted = ($4 == "\""); target = $5
  own = folder_of(file)
  shown = quoted ? "\"" target "\"" : "<" target ">"
  tf = folder_of(target)
  if (tf != "") {
    if (!(tf == own || has(may[own], tf) || has(may[own], target)))
      problem(file ":" line ": includes " shown ": " own " may include " (may[own] == "" ? "nothing of the project" : may[own]) " besides itself")
    if (quoted && unit_of(file) != unit_of(target))
      add_edge("classes", unit_of(file), unit_of(target), file ":" line " includes " target)
    next
  }
  if (quoted) { problem(file ":" line ": includes " shown ", which is not written from the root (folder/File.h)"); next }
  lib = library_of(target)
  extra = (file in file_libs) ? file_libs[file] : ""
  # Where Qt cannot be asked, any Qt include passes where some module does.
  if (lib == "Qt" && (libs[own] extra) ~ /Qt/) next
  if (!(has(libs[own], lib) || has(extra, lib)))
    problem(file ":" line ": includes " shown " (" lib "): " own " may include the libraries " libs[own] \
            (extra != "" ? "; " file " also " extra : ""))
}
END {
  components("folders")
  for (c = 1; c <= comps["folders"]; c++)
    if (comp_n["folders", c] > 1)
      problem("the folder rules allow a circle: " members("folders", c) way_round("folders", c))
  components("classes")
  for (c = 1; c <= comps["classes"]; c++) {
    if (comp_n["classes", c] < 2) continue
    m = members("classes", c)
    for (a = 1; a <= nallowed; a++) if (within(m, allowed[a])) break
    if (a <= nallowed) { needed[a] = 1; continue }
    problem("classes include each other in a circle: " m way_round("classes", c))
  }
  for (a = 1; a <= nallowed; a++)
    if (!(a in needed))
      problem("no circle of " allowed[a] " is left: remove it from ALLOWED_CIRCLES in scripts/check-includes.sh")
  if (!qt_found) print "(Qt'"'"'s headers were not found: Qt includes were not told apart by module)"
  exit status
}'
