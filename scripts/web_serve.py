#!/usr/bin/env python3
"""Serves the browser build (build/web) to a browser on this machine or, with --lan, to phones
on the local network.

  scripts/web_serve.py [--lan] [--port N] [--root DIR]

Only files under the root are served: a path is decoded, normalised and refused (404) when any
part of it is "..", starts with a dot, or when it leads outside the root through a link (a
folder's index.html too). Each file goes out with the type browsers need (.wasm as
application/wasm, else a compiled module is refused streaming), and unrevalidated caching is off
so a rebuild shows on the next reload. Files are sent in blocks of 64 KiB, so a slow reader holds
one block, never the whole file; a connection that neither sends nor takes anything for 30 s is
closed, so idle ones do not hold a thread each for ever.
Prints the address to open, then serves until stopped (Ctrl-C).
"""
import argparse
import http.server
import os
import posixpath
import socket
import subprocess
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".ico": "image/x-icon",
    ".ogg": "audio/ogg",
    ".wav": "audio/wav",
    ".txt": "text/plain; charset=utf-8",
}

BLOCK = 64 * 1024  # bytes read and sent at a time
IDLE_SECONDS = 30  # a connection quiet this long is closed


def resolve(root, url_path):
    """The file under `root` that `url_path` names, or None when it names nothing we serve."""
    path = urllib.parse.unquote(urllib.parse.urlsplit(url_path).path, errors="strict")
    if "\x00" in path or "\\" in path:
        return None
    parts = [p for p in path.split("/") if p not in ("", ".")]
    if any(p == ".." or p.startswith(".") for p in parts):
        return None
    real_root = os.path.realpath(root)

    def inside(path):
        return path == real_root or path.startswith(real_root + os.sep)

    target = os.path.realpath(os.path.join(real_root, *parts))
    if not inside(target):
        return None  # a link that leads out of the root
    if os.path.isdir(target):
        # The folder's page may itself be a link out of the root.
        target = os.path.realpath(os.path.join(target, "index.html"))
        if not inside(target):
            return None
    return target if os.path.isfile(target) else None


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    quiet = False
    timeout = IDLE_SECONDS  # on every read and write of the connection

    def do_GET(self):
        self.send_file(head_only=False)

    def do_HEAD(self):
        self.send_file(head_only=True)

    def send_file(self, head_only):
        try:
            target = resolve(self.root, self.path)
        except UnicodeDecodeError:
            target = None
        if target is None:
            self.send_error(404, "Not found")
            return
        try:
            f = open(target, "rb")
        except OSError:
            self.send_error(404, "Not found")
            return
        with f:
            size = os.fstat(f.fileno()).st_size
            kind = TYPES.get(posixpath.splitext(target)[1].lower(), "application/octet-stream")
            try:
                self.send_response(200)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(size))
                self.send_header("Cache-Control", "no-cache")
                self.send_header("X-Content-Type-Options", "nosniff")
                self.end_headers()
                while size > 0 and not head_only:
                    block = f.read(min(BLOCK, size))
                    if not block:
                        break  # the file got shorter meanwhile
                    self.wfile.write(block)
                    size -= len(block)
            except OSError as e:  # the reader went away, or took nothing for too long
                self.log_message("sending %s stopped: %s", self.path, e)
                self.close_connection = True

    def log_message(self, fmt, *args):
        if not self.quiet:
            sys.stderr.write("web: %s %s\n" % (self.address_string(), fmt % args))


def make_server(root, host, port, quiet=False, idle_seconds=IDLE_SECONDS):
    handler = type("RootHandler", (Handler,), {"root": root, "quiet": quiet, "timeout": idle_seconds})
    http.server.ThreadingHTTPServer.allow_reuse_address = True
    return http.server.ThreadingHTTPServer((host, port), handler)


def lan_addresses():
    """This machine's IPv4 addresses on its networks (not loopback)."""
    found = []
    try:
        out = subprocess.run(["ip", "-4", "-o", "addr", "show", "scope", "global"],
                             capture_output=True, text=True, check=False).stdout
        for line in out.splitlines():
            fields = line.split()
            if "inet" in fields:
                found.append(fields[fields.index("inet") + 1].split("/")[0])
    except OSError:
        pass
    if not found:
        try:
            for info in socket.getaddrinfo(socket.gethostname(), None, socket.AF_INET):
                address = info[4][0]
                if not address.startswith("127.") and address not in found:
                    found.append(address)
        except OSError:
            pass
    return found


def main():
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description="Serve the browser build.")
    parser.add_argument("--lan", action="store_true", help="offer it to the local network too")
    parser.add_argument("--port", type=int, default=8080, help="port (0: any free one)")
    parser.add_argument("--root", default=os.path.join(here, "build", "web"), help="folder to serve")
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.root, "index.html")):
        sys.exit("web: %s has no index.html: build it first with scripts/web" % args.root)
    host = "0.0.0.0" if args.lan else "127.0.0.1"
    try:
        server = make_server(args.root, host, args.port, args.quiet)
    except OSError as e:
        sys.exit("web: cannot listen on %s:%d (%s)" % (host, args.port, e.strerror))
    port = server.server_address[1]
    print("web: serving %s at http://127.0.0.1:%d/" % (args.root, port), flush=True)
    if args.lan:
        for address in lan_addresses():
            print("web: on the local network: http://%s:%d/" % (address, port), flush=True)
        # Browsers run a service worker on https and on the local machine only.
        print("web: plain http on the network is for trying the game on a phone: it does not install "
              "or play offline there (README, \"In the browser\")", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
