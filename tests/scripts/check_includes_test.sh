#!/usr/bin/env bash
# Plants includes in a copy of the sources and expects scripts/check-includes.sh
# to refuse each one its folder may not make, naming the file, and to accept
# the ones it may.
set -euo pipefail
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
CHECK=$SOURCE/scripts/check-includes.sh
COPY=$(mktemp -d)
trap 'rm -rf "$COPY"' EXIT
mkdir "$COPY/tree"
for folder in platform prob histogram sim picture lesson cli ui app; do
  cp -r "$SOURCE/$folder" "$COPY/tree/"
done

# expect | planted files, each "path: line", separated by ";" | what the
# check's output must hold (for fail). The included files need not exist.
CASES='
fail | platform/Planted.h: #include "prob/TProbDistDef.h"          | platform/Planted.h:1: includes "prob/TProbDistDef.h"
fail | platform/Planted.cpp: #include "sim/TSession.h"             | platform/Planted.cpp:1: includes "sim/TSession.h"
fail | platform/Planted.h: #include <QString>                      | platform/Planted.h:1: includes <QString> (QtCore)
fail | platform/Planted.h: #include <boost/math/tools/roots.hpp>   | platform/Planted.h:1: includes <boost/math/tools/roots.hpp> (boost-math)
fail | prob/Planted.cpp: #include "sim/TSession.h"                 | prob/Planted.cpp:1: includes "sim/TSession.h"
fail | prob/Planted.h: #include "histogram/WholeNumberBins.h"      | prob/Planted.h:1: includes "histogram/WholeNumberBins.h"
fail | prob/Planted.h: #include <QtCore/QString>                   | prob/Planted.h:1: includes <QtCore/QString> (QtCore)
fail | prob/kinds/Planted.h: #include "sim/TRun.h"                 | prob/kinds/Planted.h:1: includes "sim/TRun.h": prob/ may include
fail | histogram/Planted.h: #include "sim/TSession.h"              | histogram/Planted.h:1: includes "sim/TSession.h"
fail | histogram/Planted.inc: #include "prob/TProbDistDef.h"       | histogram/Planted.inc:1: includes "prob/TProbDistDef.h"
fail | sim/Planted.cpp: #include "picture/TCanvas.h"               | sim/Planted.cpp:1: includes "picture/TCanvas.h"
fail | sim/Planted.h: #include "lesson/TLesson.h"                  | sim/Planted.h:1: includes "lesson/TLesson.h"
fail | sim/Planted.h: #include <QObject>                           | sim/Planted.h:1: includes <QObject> (QtCore)
fail | sim/Planted.h: #include <Eigen/Dense>                       | sim/Planted.h:1: includes <Eigen/Dense> (an unknown library)
fail | sim/Planted.h: #include "Local.h"                           | sim/Planted.h:1: includes "Local.h", which is not written from the root
fail | picture/Planted.cpp: #include <QWidget>                     | picture/Planted.cpp:1: includes <QWidget> (QtWidgets)
fail | picture/Planted.cpp: #include "ui/PictureView.h"            | picture/Planted.cpp:1: includes "ui/PictureView.h"
fail | lesson/Planted.cpp: #include <QImage>                       | lesson/Planted.cpp:1: includes <QImage> (QtGui)
fail | lesson/Planted.cpp: #include "cli/TCommandLine.h"           | lesson/Planted.cpp:1: includes "cli/TCommandLine.h"
fail | cli/Planted.cpp: #include "ui/MainF.h"                      | cli/Planted.cpp:1: includes "ui/MainF.h"
fail | cli/Planted.cpp: #include "app/Other.h"                     | cli/Planted.cpp:1: includes "app/Other.h"
fail | ui/widgets/Planted.cpp: #include "sim/TSession.h"           | ui/widgets/Planted.cpp:1: includes "sim/TSession.h": ui/widgets/ may include
fail | ui/widgets/Planted.cpp: #include "ui/MainF.h"               | ui/widgets/Planted.cpp:1: includes "ui/MainF.h"
fail | ui/Planted.cpp: #include "cli/HeadlessRun.h"                | ui/Planted.cpp:1: includes "cli/HeadlessRun.h"
fail | sim/CircleA.h: #include "sim/CircleB.h"; sim/CircleB.cpp: #include "sim/CircleA.h" | classes include each other in a circle: sim/CircleA sim/CircleB
fail | histogram/A.cpp: #include "histogram/B.h"; histogram/B.cpp: #include "histogram/C.h"; histogram/C.h: #include "histogram/A.h" | circle: histogram/A histogram/B histogram/C
pass | prob/kinds/Planted.h: #include "platform/Random.h"
pass | sim/Planted.cpp: #include "histogram/WholeNumberBins.h"
pass | cli/Planted.cpp: #include "picture/TRunPicture.h"
pass | ui/widgets/Planted.cpp: #include "platform/AtomicFile.h"
pass | platform/TextConvSeparatorQt.cpp: #include <QLocale>
pass | lesson/Planted.cpp: #include <QtCore/QJsonObject>
pass | histogram/A.cpp: #include "histogram/A.h"; histogram/A.h: #include "histogram/B.h"; histogram/B.cpp: #include "histogram/B.h"
'

trim() { local s=$1; s=${s#"${s%%[![:space:]]*}"}; echo "${s%"${s##*[![:space:]]}"}"; }

# The copy as it is passes, so each failure below is the planted line's.
"$CHECK" "$COPY/tree" >/dev/null || { echo "the unchanged sources fail the check:"; "$CHECK" "$COPY/tree"; exit 1; }

# All the cases of one outcome are planted in one copy; each case's files are
# named apart (Planted becomes Planted<case>), so every refusal names its case.
cp -r "$COPY/tree" "$COPY/pass"
cp -r "$COPY/tree" "$COPY/fail"
n=0
wanted_all=()
while IFS='|' read -r expect plants wanted; do
  expect=$(trim "$expect")
  [[ -n "$expect" ]] || continue
  n=$((n + 1))
  plants=$(trim "${plants//Planted/Planted$n}")
  IFS=';' read -ra files <<<"$plants"
  for plant in "${files[@]}"; do
    path=$COPY/$expect/$(trim "${plant%%:*}")
    mkdir -p "$(dirname "$path")"
    # The planted line goes on top: in a new file, the message's line 1.
    { trim "${plant#*:}"; cat "$path" 2>/dev/null || true; } >"$path.new"
    mv "$path.new" "$path"
  done
  [[ $expect == fail ]] && wanted_all+=("$(trim "${wanted//Planted/Planted$n}")|$plants")
done <<<"$CASES"

failures=0
output=$("$CHECK" "$COPY/pass" 2>&1) || { echo "includes each folder may make were refused:"; echo "$output"; failures=1; }
status=0
output=$("$CHECK" "$COPY/fail" 2>&1) || status=$?
[[ $status -ne 0 ]] || { echo "the check passed every planted include it should refuse"; failures=1; }
for entry in "${wanted_all[@]}"; do
  if [[ "$output" != *"${entry%%|*}"* ]]; then
    echo "not refused with \"${entry%%|*}\": ${entry#*|}"
    failures=1
  fi
done
if [[ $failures -ne 0 ]]; then
  echo "the check said:"; echo "$output"
  exit 1
fi
echo "include rules: every planted include judged as its folder's row says"
