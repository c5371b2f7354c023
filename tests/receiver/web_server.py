#!/usr/bin/python3
"""A receiver's web interface for the receiver-link tests.

Answers GET /web/servicelistreload?mode=3 with the interface's small XML document. Prints
"PORT <n>" once it listens, then serves until its standard input closes. Every request is
appended to --record as one line: the path, then "auth" or "noauth".

--user U --password P asks for HTTP basic authentication (401 without it or with other values).
--state False answers e2state False. --stall keeps every request waiting without an answer.
--host ADDR listens on ADDR (127.0.0.1 by default; ::1 for IPv6).
--garbage answers with text that is no such document.
"""
import argparse
import base64
import os
import socket
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--user", default="")
    parser.add_argument("--password", default="")
    parser.add_argument("--state", default="True")
    parser.add_argument("--stall", action="store_true")
    parser.add_argument("--garbage", action="store_true")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--record", required=True)
    args = parser.parse_args()
    stop = threading.Event()

    class Handler(BaseHTTPRequestHandler):
        def log_message(self, *a):
            pass

        def do_GET(self):
            header = self.headers.get("Authorization", "")
            with open(args.record, "a") as out:
                out.write("%s %s\n" % (self.path, "auth" if header else "noauth"))
            if args.stall:
                stop.wait(30)
                return
            if args.user:
                wanted = "Basic " + base64.b64encode(
                    ("%s:%s" % (args.user, args.password)).encode()).decode()
                if header != wanted:
                    self.send_response(401)
                    self.send_header("WWW-Authenticate", 'Basic realm="receiver"')
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                    return
            if not self.path.startswith("/web/servicelistreload"):
                self.send_response(404)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            if args.garbage:
                body = b"<html>not the interface</html>"
            else:
                body = ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<e2simplexmlresult>\n"
                        "\t<e2state>%s</e2state>\n\t<e2statetext>reloaded</e2statetext>\n"
                        "</e2simplexmlresult>\n" % args.state).encode()
            self.send_response(200)
            self.send_header("Content-Type", "text/xml")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    family = socket.AF_INET6 if ":" in args.host else socket.AF_INET
    server_class = type("Server", (ThreadingHTTPServer,), {"address_family": family, "daemon_threads": True})
    server = server_class((args.host, 0), Handler)
    sys.stdout.write("PORT %d\n" % server.server_address[1])
    sys.stdout.flush()

    def watch_stdin():
        try:
            sys.stdin.buffer.read()
        finally:
            stop.set()
            os._exit(0)

    threading.Thread(target=watch_stdin, daemon=True).start()
    server.serve_forever(poll_interval=0.1)


if __name__ == "__main__":
    main()
