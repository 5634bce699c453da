#!/usr/bin/env python3
"""A local web server for tests: serves the files of a folder and answers a few special paths.

    /status/<code>/<rest>   answers <code> with a short text body
    /drop/<rest>            closes the connection without answering
    /stall/<rest>           waits (up to --stall seconds, or until the file --release names exists)
                            and then closes without answering
    /slow/<ms>/<rest>       waits <ms> milliseconds, then serves <rest> as usual
    /big/<bytes>/<rest>     answers 200 with <bytes> bytes of JSON-looking text
    /truncate/<rest>        announces the whole file <rest> but sends only its first half, then closes

Every other path is a file of the folder (404 when missing). It listens on 127.0.0.1 at a free
port, prints "port <n>" as its first line, and appends each request's path to --log.
"""
import argparse
import http.server
import os
import socket
import socketserver
import sys
import threading
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--stall", type=float, default=30.0)
    parser.add_argument("--release", default="")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    log_lock = threading.Lock()

    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *a, **kw):
            super().__init__(*a, directory=root, **kw)

        def log_message(self, *_):
            pass

        def record(self):
            # The path as sent (the handler folds leading slashes of self.path into one).
            parts = self.requestline.split(" ")
            with log_lock, open(args.log, "a", encoding="utf-8") as f:
                f.write((parts[1] if len(parts) > 1 else self.path) + "\n")

        def do_GET(self):
            self.record()
            parts = self.path.split("/")
            kind = parts[1] if len(parts) > 1 else ""
            if kind == "status" and len(parts) > 2 and parts[2].isdigit():
                body = ("status " + parts[2]).encode()
                self.send_response(int(parts[2]))
                self.send_header("Content-Type", "text/html")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
            elif kind == "drop":
                self.close_connection = True
                self.connection.close()
            elif kind == "stall":
                until = time.monotonic() + args.stall
                while time.monotonic() < until and not (args.release and os.path.exists(args.release)):
                    time.sleep(0.05)
                self.close_connection = True
            elif kind == "slow" and len(parts) > 3 and parts[2].isdigit():
                time.sleep(int(parts[2]) / 1000.0)
                self.path = "/" + "/".join(parts[3:])
                super().do_GET()
            elif kind == "big" and len(parts) > 2 and parts[2].isdigit():
                size = int(parts[2])
                self.send_response(200)
                self.send_header("Content-Type", "application/json")
                self.send_header("Content-Length", str(size))
                self.end_headers()
                chunk = b"[" + b" " * 65534 + b"]"
                sent = 0
                try:
                    while sent < size:
                        n = min(len(chunk), size - sent)
                        self.wfile.write(chunk[:n])
                        sent += n
                except (BrokenPipeError, ConnectionResetError):
                    pass
            elif kind == "truncate":
                path = os.path.join(root, *parts[2:])
                if not os.path.isfile(path):
                    self.send_error(404)
                    return
                with open(path, "rb") as f:
                    body = f.read()
                self.send_response(200)
                self.send_header("Content-Type", "application/json")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body[: len(body) // 2])
                self.wfile.flush()
                self.close_connection = True
                self.connection.shutdown(socket.SHUT_RDWR)
            else:
                super().do_GET()

    class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
        daemon_threads = True
        allow_reuse_address = True

    server = Server(("127.0.0.1", 0), Handler)
    print("port", server.server_address[1], flush=True)
    try:
        server.serve_forever(poll_interval=0.05)
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
