#!/usr/bin/env python3
"""The page's service worker as scripts/web_worker.py writes it: every file of the build listed
with its SHA-256 (not the worker, not hidden files; names with spaces as the page asks for
them), and a build hash that changes with any file and with the worker's own code, and with
nothing else."""
import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

SCRIPTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "scripts")
TEMPLATE = "'use strict';\nconst BUILD = 'unbuilt';\nconst FILES = [];\nself.x = 1;\n"


class WebWorkerTest(unittest.TestCase):
    def setUp(self):
        self.make_build()

    def tearDown(self):
        self.tmp.cleanup()

    def make_build(self):
        """A small build in a folder of its own, with the worker's template beside it."""
        self.tmp = tempfile.TemporaryDirectory()
        self.root = os.path.join(self.tmp.name, "web")
        os.makedirs(os.path.join(self.root, "songs"))
        self.template = os.path.join(self.tmp.name, "service-worker.js")
        self.write(self.template, TEMPLATE)
        for name, body in {"index.html": "page", "beatskate.js": "program", "songs/Neon Nights.ogg": "OggS",
                           ".hidden": "no"}.items():
            self.write(os.path.join(self.root, name), body)

    @staticmethod
    def write(path, text):
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def run_worker(self):
        out = subprocess.run([sys.executable, os.path.join(SCRIPTS, "web_worker.py"), self.root, "--template", self.template],
                             capture_output=True, text=True, check=True).stdout.strip()
        with open(os.path.join(self.root, "service-worker.js"), encoding="utf-8") as f:
            worker = f.read()
        build = json.loads(re.search(r"^const BUILD = (.*);$", worker, re.M).group(1))
        files = json.loads(re.search(r"^const FILES = (.*);$", worker, re.M).group(1))
        self.assertEqual(out, build)
        return build, dict(files), worker

    def test_lists_every_file_of_the_build_with_its_hash(self):
        _, files, worker = self.run_worker()
        sha = lambda text: hashlib.sha256(text.encode()).hexdigest()
        self.assertEqual(files, {"index.html": sha("page"), "beatskate.js": sha("program"),
                                 "songs/Neon%20Nights.ogg": sha("OggS")})
        self.assertIn("self.x = 1;", worker)
        _, again, _ = self.run_worker()  # the worker written before is not listed in the next
        self.assertEqual(again, files)

    def test_build_hash_follows_the_files_and_the_workers_code(self):
        first, _, _ = self.run_worker()
        cases = [
            ("nothing changed", lambda: None, False),
            ("a hidden file", lambda: self.write(os.path.join(self.root, ".other"), "x"), False),
            ("a file changed", lambda: self.write(os.path.join(self.root, "beatskate.js"), "program 2"), True),
            ("a file added", lambda: self.write(os.path.join(self.root, "songs", "New.ogg"), "OggS"), True),
            ("a file renamed", lambda: os.rename(os.path.join(self.root, "index.html"), os.path.join(self.root, "start.html"))
             or self.write(os.path.join(self.root, "index.html"), "page"), True),
            ("the worker's code", lambda: self.write(self.template, TEMPLATE + "self.y = 2;\n"), True),
        ]
        for what, change, differs in cases:
            with self.subTest(what):
                self.tearDown()
                self.make_build()
                before, _, _ = self.run_worker()
                self.assertEqual(before, first)  # the same files in another folder: the same build
                change()
                after, _, _ = self.run_worker()
                self.assertEqual(after != before, differs)

    def test_refuses_a_root_without_a_page_or_a_template_without_its_lines(self):
        os.remove(os.path.join(self.root, "index.html"))
        self.assertNotEqual(subprocess.run([sys.executable, os.path.join(SCRIPTS, "web_worker.py"), self.root,
                                            "--template", self.template], capture_output=True).returncode, 0)
        self.write(os.path.join(self.root, "index.html"), "page")
        self.write(self.template, "const FILES = [];\n")
        self.assertNotEqual(subprocess.run([sys.executable, os.path.join(SCRIPTS, "web_worker.py"), self.root,
                                            "--template", self.template], capture_output=True).returncode, 0)


if __name__ == "__main__":
    unittest.main()
