#!/usr/bin/env bash
# Keeps the layer order of the source folders.
#
#   check_layers.sh [--allow FILE] [--graph] [SRC_DIR]
#
# Every file under SRC_DIR/<folder>/ (its gui/ belongs to the same folder)
# may include headers of its own folder, of a folder of its own layer, and of
# lower layers, whether the include is quoted or in angle brackets
# ("model/x.h" and <model/x.h> reach the same header through the include
# path).  An include may run up only where the allow-list names it (file,
# header and the reason).  The include arrows between folders must close no
# circle, whichever layers they join: an allowed include that runs up makes
# the folder it leaves depend on the one it reaches, so a path back down
# closes a circle as one between peers of a layer does.  An include that
# runs up the order is printed as "file:line -> header", a circle with every
# include of its arrows (an allowed one marked so), and the check exits
# with 1.
#
# --graph prints the include graph by folder instead: one line per arrow with
# its count of includes, "up" for an arrow that runs up the order and
# "(allowed)" when the allow-list holds all of its includes.
#
# Plain bash, grep, sed and coreutils (sort, tsort), so that it runs wherever
# the build does.
set -uo pipefail
export LC_ALL=C   # one sort order everywhere

# The layer order, lowest first; the folders of one entry form one layer.
LAYERS=(
  "platform"
  "support"
  "model"
  "document"
  "display cnc"
  "toolpath pocketing engraving"
  "editing"
  "shell"
)

here=$(cd "$(dirname "$0")" && pwd)
allow="$here/layers.allow"
src="$here/../src"
graph=0
while [ $# -gt 0 ]; do
  case "$1" in
    --allow) [ $# -ge 2 ] || { echo "check_layers: --allow needs a file" >&2; exit 2; }; allow="$2"; shift 2 ;;
    --graph) graph=1; shift ;;
    -*) echo "check_layers: unknown option $1" >&2; exit 2 ;;
    *) src="$1"; shift ;;
  esac
done
[ -d "$src" ] || { echo "check_layers: no folder $src" >&2; exit 2; }
[ -f "$allow" ] || { echo "check_layers: no allow-list $allow" >&2; exit 2; }
src=$(cd "$src" && pwd)
top=${src##*/}   # files are named top/<folder>/..., as in the allow-list

declare -A rank=()
for i in "${!LAYERS[@]}"; do
  for f in ${LAYERS[$i]}; do rank[$f]=$i; done
done

failed=0
fail() { (( graph )) || echo "$*"; failed=1; }

# --- The allow-list: "file header reason", comments after #. -------------
# An entry whose reason starts with this text is a temporary one: it may
# outlive its include while the work that removes it is being merged.
temporary="to be removed by the layer work in progress"
declare -A allowed=() used=() reason_of=() entry_line=()
n=0
while IFS= read -r line || [ -n "$line" ]; do
  n=$((n + 1))
  line=${line%%#*}
  [[ $line =~ ^[[:space:]]*$ ]] && continue
  if [[ $line =~ ^[[:space:]]*([^[:space:]]+)[[:space:]]+([^[:space:]]+)[[:space:]]+([^[:space:]].*[^[:space:]]|[^[:space:]])[[:space:]]*$ ]]; then
    key="${BASH_REMATCH[1]} ${BASH_REMATCH[2]}"
    allowed[$key]=1
    reason_of[$key]=${BASH_REMATCH[3]}
    entry_line[$key]=$n
  else
    fail "$allow:$n: an entry is a file, the header it includes and the reason"
  fi
done < "$allow"

# --- Every include of every header and source. ---------------------------
# Quoted: "x.h" is the including file's own folder, "../x.h" relative to
# it, "folder/x.h" through the include path.  In angle brackets only the
# include path is searched: <folder/x.h> is one of ours when the folder is,
# and a name without a folder (<vector>, <QDialog>) never is.
include_re='^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*("([^"]+)"|<([^>]+)>)'
declare -A arrow_count=() arrow_free=() arrow_every=()
while IFS= read -r hit; do
  # hit: path:line:text, path relative to src
  [[ $hit =~ $include_re ]] || continue
  file=${BASH_REMATCH[1]} at=${BASH_REMATCH[2]} header=${BASH_REMATCH[4]}${BASH_REMATCH[5]}
  angle=0
  [ -n "${BASH_REMATCH[5]}" ] && angle=1
  file=${file#./}
  [[ $file == */* ]] || continue            # main.cpp and the like stand above every layer
  from=${file%%/*}
  if (( angle )) && [[ $header != */* ]]; then
    continue                                 # a system or library header
  elif (( ! angle )) && [[ /$header/ == */../* || /$header/ == */./* ]]; then
    # A path relative to the including file: its folder is where it lands.
    IFS=/ read -ra parts <<< "${file%/*}/$header"
    stack=() outside=0
    for p in "${parts[@]}"; do
      case $p in
        "" | .) ;;
        ..) if [ ${#stack[@]} -gt 0 ]; then stack=("${stack[@]:0:${#stack[@]}-1}"); else outside=1; fi ;;
        *) stack+=("$p") ;;
      esac
    done
    (( outside == 0 && ${#stack[@]} > 1 )) || continue   # not in a folder of ours
    to=${stack[0]}
  elif [[ $header == */* ]]; then
    to=${header%%/*}
  else
    to=$from
  fi
  [ "$to" = "$from" ] && continue
  [ -d "$src/$to" ] || continue              # not one of ours
  [ -n "${rank[$from]+x}" ] && [ -n "${rank[$to]+x}" ] || continue   # reported below
  arrow="$from $to"
  arrow_count[$arrow]=$(( ${arrow_count[$arrow]:-0} + 1 ))
  key="$top/$file $header"
  if [ -n "${allowed[$key]+x}" ]; then
    used[$key]=1
    arrow_every[$arrow]+="$top/$file:$at -> $header  (allowed)"$'\n'
    continue
  fi
  arrow_every[$arrow]+="$top/$file:$at -> $header"$'\n'
  arrow_free[$arrow]=$(( ${arrow_free[$arrow]:-0} + 1 ))
  if (( rank[$to] > rank[$from] )); then
    fail "$top/$file:$at -> $header  ($from may not include $to: a higher layer)"
  fi
done < <(cd "$src" && grep -rnE --include='*.h' --include='*.cpp' \
           '^[[:space:]]*#[[:space:]]*include[[:space:]]*("[^"]+"|<[^>]+>)' . | sort -t: -k1,1 -k2,2n)

for d in "$src"/*/; do
  d=${d%/}; d=${d##*/}
  [ -n "${rank[$d]+x}" ] || fail "$top/$d: folder not in the layer order (place it in scripts/check_layers.sh)"
done

if (( graph )); then
  for arrow in "${!arrow_count[@]}"; do
    set -- $arrow
    mark=""
    if (( rank[$2] > rank[$1] )); then mark="  up"; fi
    if [ -z "${arrow_free[$arrow]:-}" ]; then mark+="  (allowed)"; fi
    printf '%s -> %s %d%s\n' "$1" "$2" "${arrow_count[$arrow]}" "$mark"
  done | sort
  exit 0
fi

# --- Circles among the folders. ------------------------------------------
# Every arrow takes part, the allowed ones and those that run up too: a
# folder that includes another depends on it, whatever the order allows.
pairs=""
for arrow in "${!arrow_count[@]}"; do
  pairs+="$arrow"$'\n'
done
loops=$(printf '%s' "$pairs" | tsort 2>&1 >/dev/null)
members=()
flush_loop() {
  [ ${#members[@]} -gt 0 ] || return 0
  mapfile -t members < <(printf '%s\n' "${members[@]}" | sort)
  fail "circle: ${members[*]}"
  for a in "${members[@]}"; do
    for b in "${members[@]}"; do
      [ -n "${arrow_every["$a $b"]:-}" ] && printf '%s' "${arrow_every["$a $b"]}" | sed 's/^/  /'
    done
  done
  members=()
}
while IFS= read -r line; do
  case "$line" in
    *"input contains a loop:") flush_loop ;;
    "tsort: "*) members+=("${line#tsort: }") ;;
  esac
done <<< "$loops"
flush_loop

# --- Entries that no longer allow anything. ------------------------------
for key in "${!allowed[@]}"; do
  [ -n "${used[$key]+x}" ] && continue
  if [[ ${reason_of[$key]} == "$temporary"* ]]; then
    echo "note: $allow:${entry_line[$key]}: $key is no longer included" >&2
  else
    fail "$allow:${entry_line[$key]}: $key is no longer included: remove the entry"
  fi
done

exit $failed
