#!/usr/bin/env python3
"""The browser build's server: the types browsers need, and nothing outside its folder."""
import http.client
import os
import sys
import tempfile
import threading
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "scripts"))
import web_serve  # noqa: E402


class WebServeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        base = cls.tmp.name
        cls.root = os.path.join(base, "web")
        os.makedirs(os.path.join(cls.root, "songs"))
        files = {
            "index.html": b"<!doctype html>page",
            "beatskate.js": b"var x;",
            "beatskate.wasm": b"\0asm\1\0\0\0",
            "beatskate.data": b"packed",
            "manifest.webmanifest": b"{}",
            "levels.json": b"{}",
            "songs/a b.ogg": b"OggS",
            ".hidden": b"no",
        }
        for name, body in files.items():
            with open(os.path.join(cls.root, name), "wb") as f:
                f.write(body)
        with open(os.path.join(base, "secret.txt"), "wb") as f:
            f.write(b"outside")
        os.symlink(os.path.join(base, "secret.txt"), os.path.join(cls.root, "link.txt"))
        cls.server = web_serve.make_server(cls.root, "127.0.0.1", 0, quiet=True)
        cls.port = cls.server.server_address[1]
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()
        cls.tmp.cleanup()

    def get(self, path, method="GET"):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        conn.putrequest(method, path, skip_accept_encoding=True)
        conn.endheaders()
        response = conn.getresponse()
        body = response.read()
        conn.close()
        return response.status, response.getheader("Content-Type"), body

    def test_each_kind_of_file_goes_out_with_its_type(self):
        cases = [
            ("/", "text/html; charset=utf-8", b"<!doctype html>page"),
            ("/index.html?v=2", "text/html; charset=utf-8", b"<!doctype html>page"),
            ("/beatskate.js", "text/javascript; charset=utf-8", b"var x;"),
            ("/beatskate.wasm", "application/wasm", b"\0asm\1\0\0\0"),
            ("/beatskate.data", "application/octet-stream", b"packed"),
            ("/manifest.webmanifest", "application/manifest+json", b"{}"),
            ("/levels.json", "application/json", b"{}"),
            ("/songs/a%20b.ogg", "audio/ogg", b"OggS"),
            ("/songs/", None, None),  # a folder without a page
        ]
        for path, kind, body in cases:
            with self.subTest(path=path):
                status, got_kind, got_body = self.get(path)
                if body is None:
                    self.assertEqual(status, 404)
                    continue
                self.assertEqual(status, 200)
                self.assertEqual(got_kind, kind)
                self.assertEqual(got_body, body)
        status, kind, body = self.get("/beatskate.wasm", "HEAD")
        self.assertEqual((status, kind, body), (200, "application/wasm", b""))

    def test_nothing_outside_the_folder_or_hidden_is_served(self):
        for path in ["/../secret.txt", "/songs/../../secret.txt", "/%2e%2e/secret.txt",
                     "/songs/%2E%2E/%2e%2e/secret.txt", "/..%2fsecret.txt", "/link.txt",
                     "/.hidden", "/songs/..", "/%5c..%5csecret.txt", "/index.html%00.js",
                     "/%ff%fe", "/missing.js"]:
            with self.subTest(path=path):
                status, _, body = self.get(path)
                self.assertEqual(status, 404)
                self.assertNotIn(b"outside", body)


if __name__ == "__main__":
    unittest.main()
