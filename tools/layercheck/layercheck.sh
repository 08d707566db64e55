#!/usr/bin/env bash
# Finds every include and every link that runs against the layer order (top to bottom: app/,
# ui/screens/, gameplay/, channel/, ui/framework/, foundation/, engine/; tests/ and bench/ may use
# anything; tools/ are build-time programs that may read any layer's definitions but the app's, as
# the binding generator reads the binding kinds it writes for), and every cycle of libraries
# linking each other.
# Usage: layercheck.sh [SOURCE_DIR [BUILD_DIR]]; BUILD_DIR is a tree configured from SOURCE_DIR
# (default SOURCE_DIR/build/default). The links come from CMake itself: its dependency graph and
# the file API's codemodel, which says the source folder of every target.
# Prints one line per offending edge and exits 1; with none, prints how many edges it checked.
# Exits 2 when it cannot check.
set -euo pipefail
export LC_ALL=C
here="$(cd "$(dirname "$0")" && pwd)"
src="$(cd "${1:-$here/../..}" && pwd)"
build="${2:-$src/build/default}"

fail() {
  echo "layercheck: $*" >&2
  exit 2
}

[ -f "$build/CMakeCache.txt" ] || fail "$build is no configured build tree"
build="$(cd "$build" && pwd)"
home="$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")"
[ "$(cd "$home" 2>/dev/null && pwd)" = "$src" ] || fail "$build was configured from $home, not $src"

work="$(mktemp -d)"
query="$build/.cmake/api/v1/query/client-layercheck"
trap 'rm -rf "$work" "$query"' EXIT

# One configure run answers both: the link graph and, through the query, the target folders.
mkdir -p "$query"
touch "$query/codemodel-v2"
if ! cmake --graphviz="$work/links.dot" "$build" >"$work/cmake.log" 2>&1; then
  tail -n 20 "$work/cmake.log" >&2
  fail "cmake could not configure $build"
fi
if ! cmake -DBUILD="$build" -P "$here/TargetDirs.cmake" >"$work/targets.txt" 2>&1; then
  cat "$work/targets.txt" >&2
  fail "could not read the targets of $build"
fi
sort "$work/targets.txt" >"$work/targets"

# Every .h/.cpp under the code folders (in a checkout these are the tracked ones; new files count
# before they are added, so the check sees what the next build compiles).
cd "$src"
folders=(app ui gameplay channel foundation engine tools tests bench)
find "${folders[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort >"$work/sources" || true

# Include lines as "file<TAB>line<TAB>included path".
tr '\n' '\0' <"$work/sources" | xargs -0 -r awk '
  /^[ \t]*#[ \t]*include[ \t]*"/ {
    p = $0
    sub(/^[^"]*"/, "", p)
    sub(/".*/, "", p)
    print FILENAME "\t" FNR "\t" p
  }' >"$work/includes"

awk -v targets="$work/targets" -v dot="$work/links.dot" -v includes="$work/includes" '
  function layer(p) {
    p = p "/"
    if (index(p, "app/") == 1) return "app"
    if (index(p, "ui/screens/") == 1) return "ui/screens"
    if (index(p, "gameplay/") == 1) return "gameplay"
    if (index(p, "channel/") == 1) return "channel"
    if (index(p, "ui/framework/") == 1) return "ui/framework"
    if (index(p, "foundation/") == 1) return "foundation"
    if (index(p, "engine/") == 1) return "engine"
    if (index(p, "tools/") == 1) return "tools"
    if (index(p, "tests/") == 1) return "tests"
    if (index(p, "bench/") == 1) return "bench"
    if (index(p, "content/") == 1) return "content"
    return ""
  }
  function allowed(from, to) {
    if (from == to || from == "tests" || from == "bench") return 1
    if (from == "tools") return to != "app" && to != "ui/screens"
    return (from in rank) && (to in rank) && rank[to] < rank[from]
  }
  # "a/b/../c" -> "a/c"; "" when the path leaves the tree.
  function tidy(p,   parts, n, i, out, k) {
    n = split(p, parts, "/")
    k = 0
    for (i = 1; i <= n; i++) {
      if (parts[i] == "" || parts[i] == ".") continue
      if (parts[i] == "..") {
        if (k == 0) return ""
        k--
      } else out[++k] = parts[i]
    }
    p = out[1]
    for (i = 2; i <= k; i++) p = p "/" out[i]
    return p
  }
  # Where the compiler finds a quoted include: beside the including file first, then from the
  # root (the source tree or the generated tree, which mirrors it).
  function resolve(file, inc,   dir, near, line) {
    dir = file
    sub(/[^\/]*$/, "", dir)
    near = tidy(dir inc)
    if (near != "" && (getline line < near) >= 0) {
      close(near)
      return near
    }
    return tidy(inc)
  }
  function strongconnect(v,   i, w) {
    order[v] = low[v] = ++visits
    stack[++depth] = v
    onstack[v] = 1
    for (i = 1; i <= outs[v]; i++) {
      w = adj[v, i]
      if (!(w in order)) {
        strongconnect(w)
        if (low[w] < low[v]) low[v] = low[w]
      } else if (onstack[w] && order[w] < low[v]) low[v] = order[w]
    }
    if (low[v] == order[v]) {
      comps++
      do {
        w = stack[depth--]
        onstack[w] = 0
        comp[w] = comps
      } while (w != v)
    }
  }
  function report(kind, from, to, where) {
    print kind " " from " -> " to " at " where
    bad++
  }
  BEGIN {
    n = split("engine foundation ui/framework channel gameplay ui/screens app", names, " ")
    for (i = 1; i <= n; i++) rank[names[i]] = i

    while ((getline line < targets) > 0) {
      split(line, f, "\t")
      dir[f[1]] = f[2]
      listed[++ntargets] = f[1]
    }

    # Nodes: "nodeN" [ label = "name", shape = ... ]; edges: "nodeA" -> "nodeB" ... The nodes are
    # read first, so an edge never depends on where its node stands in the file.
    while ((getline line < dot) > 0) {
      if (line ~ /^[ \t]*"node[0-9]+" \[ label = "/) {
        id = line
        sub(/^[ \t]*"/, "", id)
        sub(/".*/, "", id)
        name = line
        sub(/^[^=]*= "/, "", name)
        sub(/".*/, "", name)
        label[id] = name
        if (line ~ /shape = egg/) program[name] = 1
      } else if (line ~ /^[ \t]*"node[0-9]+" -> "node[0-9]+"/) edges[++nedges] = line
    }
    for (e = 1; e <= nedges; e++) {
      split(edges[e], q, "\"")
      a = label[q[2]]
      b = label[q[4]]
      # CMake draws a build-order dependency (add_dependencies, a custom command running a
      # program) like a link. A program cannot be linked, so an edge to one is a build step; any
      # other such edge (add_dependencies between two libraries) is checked as a link.
      if (b in program || (a, b) in seen) continue
      seen[a, b] = 1
      if (!(a in dir) || !(b in dir)) {
        # Imported targets and system libraries stand outside the layers.
        if (!(b in dir) && b !~ /::|^\/|^-/ && !(b in warned)) {
          print "layercheck: " b " is linked but is no target of this tree; not checked" > "/dev/stderr"
          warned[b] = 1
        }
        continue
      }
      links++
      from = layer(dir[a])
      to = layer(dir[b])
      if (from != "" && to != "" && !allowed(from, to))
        report("link", from, to, "target " a " (" dir[a] ") linking " b " (" dir[b] ")")
      adj[a, ++outs[a]] = b
      edge_from[links] = a
      edge_to[links] = b
    }

    while ((getline line < includes) > 0) {
      split(line, f, "\t")
      to_path = resolve(f[1], f[3])
      from = layer(f[1])
      to = layer(to_path)
      if (from == "" || to == "") continue
      checked++
      if (!allowed(from, to)) report("include", from, to, f[1] ":" f[2] " (\"" f[3] "\")")
    }

    for (i = 1; i <= ntargets; i++)
      if (!(listed[i] in order)) strongconnect(listed[i])
    for (i = 1; i <= links; i++) {
      a = edge_from[i]
      b = edge_to[i]
      c = comp[a]
      if (c != comp[b]) continue
      if (!(c in members)) {
        list = ""
        for (j = 1; j <= ntargets; j++)
          if (comp[listed[j]] == c) list = list (list == "" ? "" : " ") listed[j]
        members[c] = list
      }
      report("cycle", layer(dir[a]), layer(dir[b]), "target " a " linking " b " (a cycle of " members[c] ")")
    }

    if (bad) {
      print "layercheck: " bad " of " (checked + links) " edges break the layer rules" > "/dev/stderr"
      exit 1
    }
    print "layercheck: " checked " include edges and " links " link edges checked; none runs against the layers, no libraries link in a cycle"
  }'
