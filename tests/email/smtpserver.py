#!/usr/bin/python3
"""A real SMTP server for the tests, on 127.0.0.1 only.

Prints "PORT <n>" once it listens, then serves until its standard input closes. Each mail
received is written to the folder as NNN.eml, its envelope and session first as X- lines.
"""
import argparse
import os
import socket
import ssl
import sys
import threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Store:
    def __init__(self, folder, rejected):
        self.folder = folder
        self.rejected = rejected
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.strip("<>") == "" or address in self.rejected:
            return "550 5.1.1 No such user here"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        path = os.path.join(self.folder, "%03d.eml" % self.count)
        head = "X-Envelope-From: %s\r\nX-Envelope-To: %s\r\nX-Authenticated: %s\r\nX-TLS: %s\r\n" % (
            envelope.mail_from, ",".join(envelope.rcpt_tos), session.authenticated,
            session.ssl is not None)
        with open(path + ".part", "wb") as out:
            out.write(head.encode() + envelope.original_content)
        os.rename(path + ".part", path)
        return "250 Message accepted"


def checker(user, password):
    def check(server, session, envelope, mechanism, auth_data):
        good = (isinstance(auth_data, LoginPassword) and auth_data.login == user.encode()
                and auth_data.password == password.encode())
        # Not "handled": the server itself answers 535 to a failed login.
        return AuthResult(success=good, handled=False)
    return check


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--folder", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--implicit-tls", action="store_true")
    parser.add_argument("--user", default="watcher")
    parser.add_argument("--password", default="s3cret pass")
    parser.add_argument("--reject", action="append", default=[])
    parser.add_argument("--silent", action="store_true", help="accept connections, never answer")
    args = parser.parse_args()

    if args.silent:
        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        listener.listen(8)
        held = []
        threading.Thread(target=lambda: [held.append(listener.accept()) for _ in iter(int, 1)],
                         daemon=True).start()
        print("PORT %d" % listener.getsockname()[1], flush=True)
        sys.stdin.read()
        return

    context = None
    if args.cert:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)
    options = dict(hostname="127.0.0.1", port=free_port(), authenticator=checker(args.user, args.password),
                   auth_require_tls=context is not None)
    if args.implicit_tls:
        options["ssl_context"] = context
    elif context is not None:
        options["tls_context"] = context
    controller = Controller(Store(args.folder, args.reject), **options)
    controller.start()
    print("PORT %d" % controller.port, flush=True)
    sys.stdin.read()
    controller.stop()


if __name__ == "__main__":
    main()
