#!/usr/bin/env bash
# The layer check run on small source trees of its own: what it lets
# through, and the exact report of what it refuses.
#
#   check_layers_test.sh path/to/check_layers.sh
set -uo pipefail
check=${1:?the layer check to test}
check="$(cd "$(dirname "$check")" && pwd)/$(basename "$check")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
name=""

# Starts a case: an empty tree (every folder of the order present) and an
# empty allow-list.
begin() {
  name=$1
  rm -rf "$work/src" "$work/allow" "$work/out" "$work/err"
  mkdir -p "$work"/src/{platform,support,model,document,display,cnc,toolpath,pocketing,engraving,editing,shell}
  : > "$work/allow"
}

# put FILE [INCLUDE...]: a file under src/ whose lines are the includes
# given, after one comment line (so the first include is on line 2); an
# include given as <header> is written in angle brackets, any other quoted.
put() {
  local file="$work/src/$1"
  shift
  [ -d "${file%/*}" ] || mkdir -p "${file%/*}"
  {
    echo "// ${file##*/}"
    for h in "$@"; do
      if [[ $h == \<*\> ]]; then echo "#include $h"; else echo "#include \"$h\""; fi
    done
  } > "$file"
}

allow() { printf '%s\n' "$@" >> "$work/allow"; }

# expect RC [STDERR]: runs the check; its exit code must be RC, its output
# exactly the text on standard input and its notes exactly STDERR.
expect() {
  local want_rc=$1 want_err=${2:-} want_out rc
  want_out=$(cat)
  (cd "$work" && bash "$check" --allow allow src) > "$work/out" 2> "$work/err"
  rc=$?
  local out err
  out=$(cat "$work/out") err=$(sed "s|$work/||" "$work/err")
  if [ "$rc" != "$want_rc" ] || [ "$out" != "$want_out" ] || [ "$err" != "$want_err" ]; then
    failures=$((failures + 1))
    echo "FAILED: $name"
    echo "  exit code $rc, wanted $want_rc"
    diff <(echo "$want_out") <(echo "$out") | sed 's/^/  stdout /'
    diff <(echo "$want_err") <(echo "$err") | sed 's/^/  stderr /'
  fi
}

begin "own folder, lower layers, a peer of the layer, gui folders and main.cpp pass"
put main.cpp "shell/app.h"
put shell/app.h "editing/pick.h" "shell/gui_only.h"
put editing/pick.h "toolpath/profile.h" "pocketing/rough.h" "display/view.h" "cnc/post.h" "model/geometry.h"
put editing/gui/window.cpp "editing/pick.h" "document/settings.h" "support/ui.h"
put pocketing/rough.h "toolpath/profile.h" "rough_local.h" "model/geometry.h"
put toolpath/profile.h "document/settings.h" "cnc/post.h" "<vector>"
put display/view.h "document/settings.h"
put cnc/post.h "model/geometry.h"
put document/settings.h "model/geometry.h"
put model/geometry.h "support/ui.h"
put support/ui.h "platform/files.h"
put support/gui/box.cpp "support/ui.h" "platform/files.h" "QMessageBox"
put platform/files.h "dxflib/dl_dxf.h"
expect 0 <<'EOF'
EOF

begin "an include that runs up is named by file and line, also from a header, a gui folder or a relative path"
put model/geometry.h "support/ui.h" "editing/pick.h"
put model/gui/view.cpp "./../geometry.h" "../../editing/pick.h" "../../../outside.h" "gui/own.h"
put platform/gui/handoff.cpp "platform/files.h" "support/errors.h"
put document/io.cpp "document/io.h" "model/geometry.h" "display/view.h" "shell/frm_main.h"
put editing/pick.h
put support/errors.h
put display/view.h
put shell/frm_main.h
expect 1 <<'EOF'
src/document/io.cpp:4 -> display/view.h  (document may not include display: a higher layer)
src/document/io.cpp:5 -> shell/frm_main.h  (document may not include shell: a higher layer)
src/model/geometry.h:3 -> editing/pick.h  (model may not include editing: a higher layer)
src/model/gui/view.cpp:3 -> ../../editing/pick.h  (model may not include editing: a higher layer)
src/platform/gui/handoff.cpp:3 -> support/errors.h  (platform may not include support: a higher layer)
EOF

begin "an include in angle brackets is checked like a quoted one; system and library headers pass"
put toolpath/profile.cpp "<model/geometry.h>" "<shell/frm_main.h>" "<vector>" "<boost/geometry.hpp>" "<QDialog>"
put toolpath/gui/window.cpp "<QWidget>" "<editing/pick.h>"
put engraving/text.cpp "<editing/state.h>" "<toolpath/profile.h>"
put pocketing/rough.cpp "<toolpath/profile.h>"
put toolpath/path.cpp "<pocketing/rough.h>"
put model/geometry.h
put shell/frm_main.h
put editing/pick.h
put editing/state.h
allow "src/engraving/text.cpp editing/state.h the text tool follows the pending action"
expect 1 <<'EOF'
src/toolpath/gui/window.cpp:3 -> editing/pick.h  (toolpath may not include editing: a higher layer)
src/toolpath/profile.cpp:3 -> shell/frm_main.h  (toolpath may not include shell: a higher layer)
circle: pocketing toolpath
  src/pocketing/rough.cpp:2 -> toolpath/profile.h
  src/toolpath/path.cpp:2 -> pocketing/rough.h
EOF

begin "peers of one layer that include each other close a circle"
put toolpath/profile.cpp "toolpath/profile.h" "pocketing/rough.h"
put toolpath/profile.h
put pocketing/rough.cpp "pocketing/rough.h" "toolpath/profile.h"
put pocketing/rough.h
put engraving/text.h "toolpath/profile.h"
expect 1 <<'EOF'
circle: pocketing toolpath
  src/pocketing/rough.cpp:3 -> toolpath/profile.h
  src/toolpath/profile.cpp:3 -> pocketing/rough.h
EOF

begin "a circle through three peers is found as well"
put toolpath/profile.cpp "pocketing/rough.h"
put pocketing/rough.cpp "engraving/text.h"
put engraving/text.cpp "toolpath/profile.h" "model/geometry.h"
expect 1 <<'EOF'
circle: engraving pocketing toolpath
  src/engraving/text.cpp:2 -> toolpath/profile.h
  src/pocketing/rough.cpp:2 -> engraving/text.h
  src/toolpath/profile.cpp:2 -> pocketing/rough.h
EOF

begin "folders of different layers that include each other close a circle, also through an allowed include"
# The text tool may reach up into editing; editing reaching back down into
# engraving makes the two depend on each other.
put engraving/text.cpp "editing/state.h" "display/view.h"
put editing/mouse.cpp "engraving/events.h" "editing/state.h"
put editing/state.h
put engraving/events.h
allow "src/engraving/text.cpp editing/state.h the text tool follows the pending action"
expect 1 <<'EOF'
circle: editing engraving
  src/editing/mouse.cpp:2 -> engraving/events.h
  src/engraving/text.cpp:2 -> editing/state.h  (allowed)
EOF
# The same interface one layer down, below both: no circle.
rm "$work/src/engraving/events.h"
put display/events.h
put editing/mouse.cpp "display/events.h" "editing/state.h"
put engraving/text.cpp "editing/state.h" "display/events.h"
expect 0 <<'EOF'
EOF
# Across layers without the allow-list: the include that runs up is named,
# and so is the circle it closes through a third folder.
put engraving/text.cpp "display/events.h"
put display/events.h "document/settings.h"
put document/settings.h "engraving/text.h"
put engraving/text.h
expect 1 <<'EOF'
src/document/settings.h:2 -> engraving/text.h  (document may not include engraving: a higher layer)
circle: display document engraving
  src/display/events.h:2 -> document/settings.h
  src/document/settings.h:2 -> engraving/text.h
  src/engraving/text.cpp:2 -> display/events.h
allow:1: src/engraving/text.cpp editing/state.h is no longer included: remove the entry
EOF

begin "an allow-listed include passes; an entry that allows nothing more fails, a temporary one is noted"
put model/aperture.cpp "document/settings.h"
put model/feature_point.cpp "model/feature_point.h"
allow "# comment line" \
      "src/model/aperture.cpp    document/settings.h   the tolerance is a setting  # and a comment" \
      "src/model/feature_point.cpp display/draw.h to be removed by the layer work in progress: drawn by the display"
expect 0 "note: allow:3: src/model/feature_point.cpp display/draw.h is no longer included" <<'EOF'
EOF
allow "src/model/clip.cpp model/clip.h kept for the raster"
expect 1 "note: allow:3: src/model/feature_point.cpp display/draw.h is no longer included" <<'EOF'
allow:4: src/model/clip.cpp model/clip.h is no longer included: remove the entry
EOF

begin "an allow-list entry without its reason, and a folder outside the order, fail"
put model/aperture.cpp "document/settings.h"
put tools/gen.cpp "model/geometry.h"
allow "src/model/aperture.cpp document/settings.h"
expect 1 <<'EOF'
allow:1: an entry is a file, the header it includes and the reason
src/model/aperture.cpp:2 -> document/settings.h  (model may not include document: a higher layer)
src/tools: folder not in the layer order (place it in scripts/check_layers.sh)
EOF

begin "the graph by folder counts the includes of each arrow"
put shell/app.cpp "editing/pick.h" "editing/state.h" "model/geometry.h"
put model/aperture.cpp "document/settings.h" "support/ui.h"
put model/clip.cpp "document/settings.h"
put document/io.cpp "display/view.h"
allow "src/document/io.cpp display/view.h to be removed by the layer work in progress: view"
(cd "$work" && bash "$check" --allow allow --graph src) > "$work/out" 2>&1
if [ "$(cat "$work/out")" != "$(printf '%s\n' \
    "document -> display 1  up  (allowed)" \
    "model -> document 2  up" \
    "model -> support 1" \
    "shell -> editing 2" \
    "shell -> model 1")" ]; then
  failures=$((failures + 1))
  echo "FAILED: $name"
  sed 's/^/  /' "$work/out"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "every case passed"
