#!/usr/bin/env python3
"""Writes the service worker of a built page (web/service-worker.js with its build filled in):
every file under the root but the worker itself, each with its SHA-256, and the build's hash,
the hash of that list and of the worker's code, so any changed file makes a new build.
scripts/web runs it last.

  scripts/web_worker.py ROOT [--template FILE]

Prints the build's hash.
"""
import argparse
import hashlib
import json
import os
import re
import sys

WORKER = "service-worker.js"


def build_files(root):
    """[relative path, sha256] of every file under root but the worker, in a fixed order."""
    files = []
    for folder, dirs, names in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        for name in sorted(names):
            path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
            if path == WORKER or name.startswith("."):
                continue
            with open(os.path.join(folder, name), "rb") as f:
                files.append([path, hashlib.sha256(f.read()).hexdigest()])
    return sorted(files)


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description="Write the page's service worker.")
    parser.add_argument("root", help="the built page's folder")
    parser.add_argument("--template", default=os.path.join(here, "web", WORKER))
    args = parser.parse_args()
    files = build_files(args.root)
    if not any(path == "index.html" for path, _ in files):
        sys.exit("web_worker: %s has no index.html" % args.root)
    with open(args.template, encoding="utf-8") as f:
        text = f.read()
    # The worker's own code counts too: a new worker always comes with a cache of its own, never
    # refilling the one the running worker answers from.
    listing = "".join("%s %s\n" % (sha, path) for path, sha in files)
    build = hashlib.sha256((listing + text).encode("utf-8")).hexdigest()[:16]
    # Paths with spaces (a song's name) are asked for percent-encoded.
    quoted = [[path.replace("%", "%25").replace(" ", "%20"), sha] for path, sha in files]
    text, builds = re.subn(r"^const BUILD = .*;$", "const BUILD = %s;" % json.dumps(build), text, flags=re.M)
    text, lists = re.subn(r"^const FILES = .*;$", lambda _: "const FILES = %s;" % json.dumps(quoted), text, flags=re.M)
    if builds != 1 or lists != 1:
        sys.exit("web_worker: %s lacks its BUILD and FILES lines" % args.template)
    with open(os.path.join(args.root, WORKER), "w", encoding="utf-8") as f:
        f.write(text)
    print(build)


if __name__ == "__main__":
    main()
