#!/usr/bin/env python3
"""The browser build's server: the types browsers need, nothing outside its folder (a folder's
page that links out of it included), idle connections closed, big files sent in blocks."""
import http.client
import os
import socket
import sys
import tempfile
import threading
import time
import tracemalloc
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
        # A folder whose page is a link out of the root, and one whose page is its own.
        os.makedirs(os.path.join(cls.root, "linked"))
        os.symlink(os.path.join(base, "secret.txt"), os.path.join(cls.root, "linked", "index.html"))
        os.makedirs(os.path.join(cls.root, "help"))
        with open(os.path.join(cls.root, "help", "index.html"), "wb") as f:
            f.write(b"help page")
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
            ("/help/", "text/html; charset=utf-8", b"help page"),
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
                     "/%ff%fe", "/missing.js", "/linked/", "/linked"]:
            with self.subTest(path=path):
                status, _, body = self.get(path)
                self.assertEqual(status, 404)
                self.assertNotIn(b"outside", body)



class WebServeConnectionsTest(unittest.TestCase):
    """Each case has a server of its own: these hold connections open on purpose."""

    def serve(self, idle_seconds=web_serve.IDLE_SECONDS):
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.root = tmp.name
        with open(os.path.join(self.root, "index.html"), "wb") as f:
            f.write(b"page")
        server = web_serve.make_server(self.root, "127.0.0.1", 0, quiet=True, idle_seconds=idle_seconds)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        self.addCleanup(server.server_close)
        self.addCleanup(server.shutdown)
        return server.server_address[1]

    def connect(self, port):
        s = socket.create_connection(("127.0.0.1", port), timeout=10)
        self.addCleanup(s.close)
        return s

    def test_a_connection_that_sends_nothing_is_closed(self):
        port = self.serve(idle_seconds=0.3)
        quiet = self.connect(port)
        start = time.monotonic()
        self.assertEqual(quiet.recv(100), b"", "the server closes it without an answer")
        self.assertLess(time.monotonic() - start, 5)
        # ... and goes on serving.
        conn = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
        conn.request("GET", "/")
        self.assertEqual(conn.getresponse().read(), b"page")
        conn.close()

    def test_slow_readers_of_a_big_file_hold_a_block_each_not_the_file(self):
        port = self.serve()
        size = 48 * 1024 * 1024
        with open(os.path.join(self.root, "big.data"), "wb") as f:
            f.truncate(size)  # sparse: no time or disk spent on it
        tracemalloc.start()
        self.addCleanup(tracemalloc.stop)
        tracemalloc.reset_peak()
        readers = []
        for _ in range(4):
            s = self.connect(port)
            s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
            s.sendall(b"GET /big.data HTTP/1.0\r\n\r\n")
            readers.append(s)
        for s in readers:  # each has its answer under way, and then reads no more
            head = b""
            while b"\r\n\r\n" not in head:
                head += s.recv(1)
            self.assertIn(b"Content-Length: %d" % size, head)
        time.sleep(0.3)
        _, peak = tracemalloc.get_traced_memory()
        self.assertLess(peak, 4 * 1024 * 1024, "memory held for 4 readers of a 48 MB file")


if __name__ == "__main__":
    unittest.main()
