#!/usr/bin/env bash
# Fails when a folder includes what it may not (see DEVELOPERS.md, Layout):
# the core folders nothing of picture/, lesson/, cli/, ui/ or app/, prob/ and
# sim/ no Qt at all, histogram/ and platform/ no Qt Gui or Widgets, picture/
# no widgets, lesson/ QtCore only and nothing above it, cli/ QtCore only
# beside picture/ (which draws its picture) and nothing above them.
set -uo pipefail
cd "$(dirname "$0")/.."
status=0
forbid() {  # folder pattern why
  local hits
  hits=$(grep -rnE "^#include [<\"]($2)" "$1" --include='*.h' --include='*.cpp' --include='*.inc' || true)
  if [[ -n "$hits" ]]; then
    echo "$1 $3:"
    echo "$hits"
    status=1
  fi
}
for core in platform prob histogram sim; do
  forbid "$core" 'picture/|lesson/|cli/|ui/|app/' "includes a folder above the core"
done
forbid prob 'Q' "includes Qt"
forbid sim 'Q' "includes Qt"
forbid histogram 'Q' "includes Qt"
forbid platform 'QtGui|QtWidgets|QWidget|QImage|QPainter|QColor|QFont|QApplication|QGuiApplication' "includes Qt Gui or Widgets"
forbid picture 'ui/|app/|QWidget|QApplication|QtWidgets' "includes widgets"
forbid ui/widgets 'ui/[A-Z]|app/' "includes the windows"
QT_ABOVE_CORE='QtGui|QtWidgets|QWidget|QImage|QPainter|QColor|QFont|QApplication|QGuiApplication'
forbid lesson "picture/|cli/|ui/|app/|$QT_ABOVE_CORE" "includes more than the core and QtCore"
forbid cli "ui/|app/Samplora\.|$QT_ABOVE_CORE" "includes more than the core, lesson/, picture/ and QtCore"
forbid ui 'cli/' "includes the command line"
exit $status
