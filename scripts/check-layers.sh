#!/usr/bin/env bash
# check-layers.sh [SRC_DIR]: checks from the #include lines under src/ that
# dependencies run one way.  Layers, bottom to top: base/, platform/,
# document/ (one capture as data, all pure logic), widgets/ (window
# behaviour the windows of several subsystems share), the subsystems' pure
# logic, their windows and controllers, app/.  It fails, naming file and
# line, when
#   - a file includes a folder of a higher layer;
#   - two folders include each other, directly or through other folders (a
#     loop, even one made only of pure-logic files);
#   - a file of document/ is not pure logic;
#   - a subsystem includes another subsystem's windows or controllers;
#   - a pure-logic file (one the orvex_core library builds) includes Qt
#     Widgets, a window or controller, or a platform implementation;
#   - a file outside platform/ and the program entry picks a platform
#     implementation (x11/, linux/, fake/) instead of the base/ interfaces.
# Which files are pure logic comes from the target_sources(orvex_core ...)
# lists in the CMakeLists.txt files.
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}
src=$(cd "$src" && pwd)

qt_widgets=""
if command -v qtpaths6 >/dev/null 2>&1; then
    headers=$(qtpaths6 --query QT_INSTALL_HEADERS 2>/dev/null || true)
    [[ -n $headers && -d $headers/QtWidgets ]] && qt_widgets=$headers/QtWidgets
fi
if [[ -z $qt_widgets ]]; then
    for d in /usr/include/*/qt6/QtWidgets /usr/include/qt6/QtWidgets; do
        [[ -d $d ]] && qt_widgets=$d && break
    done
fi

# Pure-logic files, as paths relative to src/.
core_files=$(
    cd "$src"
    find . -name CMakeLists.txt | while read -r list; do
        dir=$(dirname "${list#./}")
        awk -v dir="$dir" '
            /target_sources\(orvex_core/ { inside = 1 }
            inside {
                line = $0
                sub(/#.*/, "", line)
                n = split(line, words, /[ \t()]+/)
                for (i = 1; i <= n; i++)
                    if (words[i] ~ /\.(h|cpp)$/)
                        print (dir == "." ? "" : dir "/") words[i]
                if (line ~ /\)/) inside = 0
            }' "$list"
    done | sort -u
)

widget_headers=""
if [[ -n $qt_widgets ]]; then
    widget_headers=$(ls "$qt_widgets" | grep -E '^Q[A-Za-z0-9]+$' || true)
fi

(
    cd "$src"
    find . \( -name '*.h' -o -name '*.cpp' \) | sed 's#^\./##' | sort
) | awk -v core="$core_files" -v widgets="$widget_headers" -v src="$src" '
function folder(path,   parts) {
    if (index(path, "/") == 0) return "."
    split(path, parts, "/")
    return parts[1]
}
function rank(dir) {
    if (dir == "base") return 0
    if (dir == "platform") return 1
    if (dir == "document") return 2
    if (dir == "widgets") return 3
    if (dir == "app" || dir == ".") return 5
    return 4
}
function is_platform_impl(path) {
    return path ~ /^platform\/(x11|wayland|linux|fake)\//
}
BEGIN {
    n = split(core, list, "\n")
    for (i = 1; i <= n; i++) if (list[i] != "") pure[list[i]] = 1
    n = split(widgets, list, "\n")
    for (i = 1; i <= n; i++) if (list[i] != "") widget[list[i]] = 1
    bad = 0
}
{
    file = $0
    from = folder(file)
    if (from == "document" && !(file in pure)) {
        print "src/" file ": document/ holds pure logic only; build it into orvex_core"
        bad = 1
    }
    lineno = 0
    while ((getline line < (src "/" file)) > 0) {
        lineno++
        if (line !~ /^[ \t]*#[ \t]*include[ \t]*[<"]/) continue
        target = line
        sub(/^[ \t]*#[ \t]*include[ \t]*[<"]/, "", target)
        sub(/[>"].*$/, "", target)
        where = "src/" file ":" lineno ": "
        if (line ~ /include[ \t]*</) {
            name = target
            sub(/^QtWidgets\//, "", name)
            if ((file in pure) && ((name in widget) || target ~ /^QtWidgets/)) {
                print where "pure logic includes Qt Widgets <" target ">"
                bad = 1
            }
            continue
        }
        to = folder(target)
        if (to == "." || system("test -f \"" src "/" target "\"") != 0) continue
        if (to != from && !((from, to) in edge)) {
            edge[from, to] = where
            sub(/: $/, "", edge[from, to])
            nodes[from] = 1
            nodes[to] = 1
        }
        if (rank(to) > rank(from)) {
            print where from "/ includes " target ", a higher layer"
            bad = 1
        } else if (rank(to) == 4 && rank(from) == 4 && to != from && !(target in pure)) {
            print where from "/ includes " target ", a window or controller of another subsystem"
            bad = 1
        }
        if ((file in pure) && !(target in pure) && to != "base" && !is_platform_impl(target) && rank(to) >= 3) {
            print where "pure logic includes " target ", a window or controller"
            bad = 1
        }
        if ((file in pure) && is_platform_impl(target)) {
            print where "pure logic includes " target ", a platform implementation"
            bad = 1
        } else if (is_platform_impl(target) && from != "platform" && file != "main.cpp") {
            print where "includes " target "; only the program entry picks a platform implementation"
            bad = 1
        }
    }
    close(src "/" file)
}
# The folders reachable from `start`, each with the folder it was first
# reached from (breadth first, so the paths are shortest).
function reach(start,   queue, head, tail, x, y) {
    split("", seen)
    split("", pred)
    head = tail = 0
    queue[tail++] = start
    while (head < tail) {
        x = queue[head++]
        for (y in nodes)
            if (((x, y) in edge) && !(y in seen)) {
                seen[y] = 1
                pred[y] = x
                queue[tail++] = y
            }
    }
}
# The includes along the path found by reach() from its start to `to`.
function path(start, to,   steps, n, x, out, i) {
    n = 0
    for (x = to; x != start; x = pred[x]) {
        steps[++n] = pred[x] "/ -> " x "/ (" edge[pred[x], x] ")"
        if (n > 100) break
    }
    out = ""
    for (i = n; i >= 1; i--)
        out = out "\n    " steps[i]
    return out
}
END {
    # Loops between folders: each group of folders that reach one another
    # is named once, with one loop through two of them.
    for (a in nodes) {
        if (a in looped) continue
        reach(a)
        split("", forward)
        for (b in seen) forward[b] = 1
        group = a "/"
        first = ""
        for (b in forward) {
            if (b == a) continue
            reach(b)
            if (!(a in seen)) continue
            group = group ", " b "/"
            looped[b] = 1
            if (first == "") {
                first = b
                back = path(b, a)
            }
        }
        if (first != "") {
            reach(a)
            print "folders " group " include each other:" path(a, first) back
            looped[a] = 1
            bad = 1
        }
    }
    if (bad) {
        print "layering check failed"
        exit 1
    }
    print "layering check passed"
}'
