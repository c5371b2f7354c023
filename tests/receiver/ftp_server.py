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
--reply-425 accepts PORT/EPRT and answers the transfer command (RETR, STOR, LIST) with 425, as a
server does that cannot reach the client's data port.
--stall-after N stops every data connection after N bytes, in either direction, without closing
it; --drop-after N closes it after N bytes (a download then ends with 426, an upload with the
server's "226 Transfer complete" over a partial file). With --uploads-only only uploads do so.
--no-size answers SIZE with 502.
--slow N moves at most N bytes per second on every data connection.
--host ADDR listens on ADDR (127.0.0.1 by default; ::1 for IPv6).
--disk-full answers every store with 452, as a receiver whose flash is full.
"""
import argparse
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import ActiveDTP, FTPHandler, ThrottledDTPHandler
from pyftpdlib.ioloop import RetryError
from pyftpdlib.servers import FTPServer


class BlockedActiveDTP(ActiveDTP):
    """An active data connection that never reaches the client."""

    def __init__(self, ip, port, cmd_channel):
        # Aim at port 1 of the client, where nothing listens: the connect is refused.
        super().__init__(ip, 1, cmd_channel)


def silent_eport(self, ip, port):
    """Says yes to an active data port and never connects to it."""
    self.respond("200 Active data connection established.")


class MisbehavingDTP(ThrottledDTPHandler):
    """A data connection that stalls or drops after a number of bytes."""

    stall_after = 0
    drop_after = 0
    uploads_only = False

    def _limit(self):
        if self.uploads_only and not self.receive:
            return 0
        return self.stall_after or self.drop_after

    def _remaining(self, size):
        limit = self._limit()
        moved = getattr(self, "_moved", 0)
        return size if not limit else max(0, min(size, limit - moved))

    def _moved_bytes(self, n):
        self._moved = getattr(self, "_moved", 0) + n
        limit = self._limit()
        if limit and self._moved >= limit and not getattr(self, "_tripped", False):
            self._tripped = True
            if self.stall_after:
                self.del_channel()
            else:
                self.ioloop.call_later(0, self.handle_close)

    def send(self, data):
        if getattr(self, "_tripped", False):
            return 0
        data = data[:self._remaining(len(data))]
        sent = super().send(data) if data else 0
        self._moved_bytes(sent)
        return sent

    def recv(self, size):
        if getattr(self, "_tripped", False):
            raise RetryError
        chunk = super().recv(self._remaining(size))
        self._moved_bytes(len(chunk))
        return chunk


def fake_eport(self, ip, port):
    """Says yes to an active data port that it will then refuse to use."""
    self._fake_active = True
    self.respond("200 Active data connection established.")


def refuse_if_active(command):
    def handler(self, *args):
        if getattr(self, "_fake_active", False):
            self._fake_active = False
            self.respond("425 Can't open data connection.")
            return
        return command(self, *args)
    return handler


def no_size(self, path):
    self.respond("502 Command not implemented.")


def disk_full(self, file):
    self.respond("452 Insufficient storage space.")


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
    parser.add_argument("--reply-425", action="store_true")
    parser.add_argument("--stall-after", type=int, default=0)
    parser.add_argument("--drop-after", type=int, default=0)
    parser.add_argument("--no-size", action="store_true")
    parser.add_argument("--uploads-only", action="store_true")
    parser.add_argument("--slow", type=int, default=0)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--disk-full", action="store_true")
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
    if args.reply_425:
        handler._make_eport = fake_eport
        handler.ftp_RETR = refuse_if_active(FTPHandler.ftp_RETR)
        handler.ftp_STOR = refuse_if_active(FTPHandler.ftp_STOR)
        handler.ftp_LIST = refuse_if_active(FTPHandler.ftp_LIST)
    if args.disk_full:
        handler.ftp_STOR = disk_full
    if args.no_size:
        handler.ftp_SIZE = no_size
    if args.stall_after or args.drop_after or args.slow:
        dtp = type("ReceiverDTP", (MisbehavingDTP,), {})
        dtp.stall_after = args.stall_after
        dtp.drop_after = args.drop_after
        dtp.uploads_only = args.uploads_only
        dtp.read_limit = args.slow
        dtp.write_limit = args.slow
        handler.dtp_handler = dtp

    server = FTPServer((args.host, 0), handler)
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
