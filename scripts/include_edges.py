#!/usr/bin/env python3
"""Lists the include edges between the game's folders and the loops among them.

    scripts/include_edges.py [--files] [--allowed]

Reads every source and header under game/ and counts, for each pair of folders, the
#include "game/..." lines from one to the other. A folder is a file's directory under game/
("flow", "flow/shared", "framework/event", "songimport/desktop"); the files directly in game/
(the session, the registration) are "game". Prints each edge with its count
("a -> b  3"), then every loop: the strongly connected groups of folders, and for each pair in a
group that includes both ways, the files on both sides; then the two-file circles (a source
and its header including another's, which includes it back: "circle: a <-> b"), which it
reports and does not fail on. --files lists the including file of each edge. --allowed leaves out the edges docs/architecture.md lists as kept on purpose (its
lines "- kept: a -> b", with the files the edge may have, comma separated), so what is left is
what nobody meant. Exits 1 when a loop remains outside the kept edges.
"""
import os
import re
import sys
from collections import defaultdict

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INCLUDE = re.compile(r'^\s*#\s*include\s+"(game/[^"]+)"', re.M)
KEPT = re.compile(r"^- kept: (\S+) -> (\S+)(?:\s+\(([^)]*)\))?", re.M)


def folder_of(path):
    parts = path.split("/")[1:-1]  # the directories between game/ and the file
    return "/".join(parts) if parts else "game"


def read_edges(module_level=False):
    """(from, to) -> [(file, included)]: between folders, or between modules (a header and its
    source, the path without its extension)."""
    edges = defaultdict(list)
    for dirpath, _, names in os.walk(os.path.join(ROOT, "game")):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            full = os.path.join(dirpath, name)
            rel = os.path.relpath(full, ROOT)
            with open(full, encoding="utf-8") as f:
                text = f.read()
            for included in INCLUDE.findall(text):
                if module_level:
                    a, b = os.path.splitext(rel)[0], os.path.splitext(included)[0]
                else:
                    a, b = folder_of(rel), folder_of(included)
                if a != b:
                    edges[(a, b)].append((rel, included))
    return edges


def read_kept():
    kept = {}
    doc = os.path.join(ROOT, "docs", "architecture.md")
    if os.path.exists(doc):
        with open(doc, encoding="utf-8") as f:
            for a, b, files in KEPT.findall(f.read()):
                kept[(a, b)] = {x.strip().strip("`") for x in files.split(",") if x.strip()}
    return kept


def loops(edges):
    """Strongly connected groups of more than one folder (Tarjan)."""
    graph = defaultdict(set)
    for a, b in edges:
        graph[a].add(b)
        graph.setdefault(b, set())
    index, low, stack, on, groups, counter = {}, {}, [], set(), [], [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    sys.setrecursionlimit(10000)
    for v in sorted(graph):
        if v not in index:
            visit(v)
    return groups


def main():
    show_files = "--files" in sys.argv
    edges = read_edges()
    if "--allowed" in sys.argv:
        kept = read_kept()
        for key, files in kept.items():
            if key in edges:
                left = [(f, i) for f, i in edges[key] if f not in files]
                if left:
                    edges[key] = left
                else:
                    del edges[key]
    for (a, b), uses in sorted(edges.items()):
        print(f"{a} -> {b}  {len(uses)}")
        if show_files:
            for f, i in uses:
                print(f"    {f}: {i}")
    groups = loops(edges)
    for group in groups:
        print("loop: " + " ".join(group))
        members = set(group)
        for (a, b), uses in sorted(edges.items()):
            if a in members and b in members:
                print(f"  {a} -> {b}: " + ", ".join(sorted({f for f, _ in uses})))
    if not groups:
        print("no loop")
    modules = read_edges(module_level=True)
    for a, b in sorted(modules):
        if a < b and (b, a) in modules:
            print(f"circle: {a} <-> {b}")
    return 1 if groups else 0


if __name__ == "__main__":
    sys.exit(main())
