#!/usr/bin/python3
"""A receiver's FTP service for the receiver-link tests.

Serves ROOT to one user on 127.0.0.1, active and passive data connections allowed. Prints
"PORT <n>" on its first output line once it listens, then serves until its standard input
closes (the test ends it that way, or by a signal).

--refuse-active makes every active-mode data connection fail the way a desktop firewall makes
it fail: the server cannot connect back and answers the PORT/EPRT command with 425.
--silent-active makes the server accept PORT/EPRT but never connect back, so the client's
wait for the active data connection runs out.
--binary-ascii makes the server ignore TYPE A and move bytes unchanged, as the FTP servers of
many receivers do; without it the server translates line ends in ASCII type as pyftpdlib does.
"""
import argparse
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import ActiveDTP, FTPHandler
from pyftpdlib.servers import FTPServer


class BlockedActiveDTP(ActiveDTP):
    """An active data connection that never reaches the client."""

    def __init__(self, ip, port, cmd_channel):
        # Aim at port 1 of the client, where nothing listens: the connect is refused.
        super().__init__(ip, 1, cmd_channel)


def silent_eport(self, ip, port):
    """Says yes to an active data port and never connects to it."""
    self.respond("200 Active data connection established.")


def binary_type(self, line):
    """Answers TYPE like any server but keeps moving bytes unchanged."""
    if line.upper().replace(" ", "") in ("A", "L7", "I", "L8"):
        self.respond("200 Type set.")
        self._current_type = "i"
    else:
        self.respond('504 Unsupported type "%s".' % line)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", default="")
    parser.add_argument("--refuse-active", action="store_true")
    parser.add_argument("--silent-active", action="store_true")
    parser.add_argument("--binary-ascii", action="store_true")
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")

    handler = type("ReceiverFtpHandler", (FTPHandler,), {})
    handler.authorizer = authorizer
    handler.permit_foreign_addresses = False
    handler.banner = "receiver ftp ready"
    # Answer a wrong password at once; the tests need no protection against guessing.
    handler.auth_failed_timeout = 0.05
    if args.refuse_active:
        handler.active_dtp = BlockedActiveDTP
    if args.silent_active:
        handler._make_eport = silent_eport
    if args.binary_ascii:
        handler.ftp_TYPE = binary_type

    server = FTPServer(("127.0.0.1", 0), handler)
    port = server.socket.getsockname()[1]
    sys.stdout.write("PORT %d\n" % port)
    sys.stdout.flush()

    # The test closes our standard input when it is done; stop serving then.
    def watch_stdin():
        try:
            sys.stdin.buffer.read()
        finally:
            server.close_all()
            os._exit(0)

    threading.Thread(target=watch_stdin, daemon=True).start()
    server.serve_forever(timeout=0.2, handle_exit=False)


if __name__ == "__main__":
    main()
