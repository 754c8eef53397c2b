#!/usr/bin/env python3
"""A local stand-in for the certificate service, for the tests and the demo.

Serves https://127.0.0.1:PORT/vornhub.qel?qelv=downloadcertauto&certsid=..&downpass=..&clientid=..&filetype=..
from the files in its state directory (see start). Every request target is appended to
requests.log. While the file "untrusted" exists in the state directory, new connections get a
server certificate from a CA that the test bundle does not hold.
"""

import argparse
import http.server
import os
import select
import ssl
import sys
import threading
import time
import urllib.parse

STALL_SECONDS = 60


def unquote(text):
    return urllib.parse.unquote(text, encoding="latin-1")


def load_accounts(state):
    """Lines of "certsid downpass file [mode]", certsid and downpass percent-encoded; mode is ok
    (default), stall, cut or redirect."""
    accounts = {}
    with open(os.path.join(state, "accounts"), encoding="utf-8") as f:
        for line in f:
            fields = line.split()
            if len(fields) >= 3 and not fields[0].startswith("#"):
                accounts[unquote(fields[0])] = (unquote(fields[1]), os.path.join(state, fields[2]),
                                                fields[3] if len(fields) > 3 else "ok")
    return accounts


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = "certservice/1"

    def setup(self):
        super().setup()
        self.request.settimeout(STALL_SECONDS + 10)

    def log_message(self, fmt, *args):
        sys.stderr.write("%s %s\n" % (self.address_string(), fmt % args))
        sys.stderr.flush()

    def do_GET(self):
        self.server.record(self.path)
        url = urllib.parse.urlsplit(self.path)
        # Split by hand and decode %XX alone: a "+" stays a "+", as Halwatch sends a blank as %20.
        query = {key: unquote(value)
                 for key, value in (part.partition("=")[::2] for part in url.query.split("&") if part)}
        # Under any base path: a site's service address may have one.
        if not url.path.endswith("/vornhub.qel") or query.get("qelv") != "downloadcertauto":
            self.send_error(404)
            return
        account = load_accounts(self.server.state).get(query.get("certsid", ""))
        if account is None:
            self.send_error(404)
            return
        password, path, mode = account
        if query.get("downpass") != password:
            self.send_error(403)
            return
        if mode == "redirect":
            self.send_redirect()
            return
        with open(path, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if mode == "ok":
            self.wfile.write(body)
            return
        self.wfile.write(body[: len(body) // 2])
        self.wfile.flush()
        if mode == "stall":
            self.wait_for_client_to_leave()
        self.close_connection = True

    def send_redirect(self):
        """What a sign-on proxy in front of the service answers: a 302 with a page of its own."""
        body = b"<html><body><a href=\"/login\">Sign in</a></body></html>\n"
        self.send_response(302)
        self.send_header("Location", "/login")
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def wait_for_client_to_leave(self):
        deadline = time.monotonic() + STALL_SECONDS
        while time.monotonic() < deadline:
            readable, _, _ = select.select([self.request], [], [], 0.5)
            if readable:
                try:
                    if not self.request.recv(1024):
                        return
                except (OSError, ssl.SSLError):
                    return


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, state, port):
        self.state = state
        self.lock = threading.Lock()
        self.contexts = {name: self.context(name) for name in ("server", "untrusted")}
        super().__init__(("127.0.0.1", port), Handler)

    def context(self, name):
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(os.path.join(self.state, name + ".pem"), os.path.join(self.state, name + ".key"))
        return ctx

    def get_request(self):
        sock, address = self.socket.accept()
        name = "untrusted" if os.path.exists(os.path.join(self.state, "untrusted")) else "server"
        # The handshake runs on the handler's thread, so one slow client holds up no other.
        return self.contexts[name].wrap_socket(sock, server_side=True, do_handshake_on_connect=False), address

    def handle_error(self, request, client_address):
        sys.stderr.write("%s: %s\n" % (client_address, sys.exc_info()[1]))
        sys.stderr.flush()

    def record(self, target):
        with self.lock, open(os.path.join(self.state, "requests.log"), "a", encoding="latin-1") as f:
            f.write(target + "\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--state", required=True)
    parser.add_argument("--port", type=int, required=True)
    args = parser.parse_args()
    server = Server(args.state, args.port)
    with open(os.path.join(args.state, "ready"), "w") as f:
        f.write("%d\n" % os.getpid())
    server.serve_forever()


if __name__ == "__main__":
    main()
