"""An FTP server for the engine's tests, on pyftpdlib: one user with a home folder, optionally
explicit TLS, optionally a false address in its passive replies. Run with /usr/bin/python3."""

import argparse
import logging
import socket
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import ActiveDTP, FTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer

# Linux's IP_BIND_ADDRESS_NO_PORT (linux/in.h); Python names it from 3.12 on.
IP_BIND_ADDRESS_NO_PORT = 24


class ActiveDataConnection(ActiveDTP):
    """The server's side of an active-mode data connection, whose local port is chosen by its
    connect: pyftpdlib binds it to port 0 before, which fails once every ephemeral port holds a
    socket (a loopback crowded with connections in TIME_WAIT), while a connect may still reuse
    a port toward another peer."""

    def create_socket(self, family=socket.AF_INET, type=socket.SOCK_STREAM):
        super().create_socket(family, type)
        self.socket.setsockopt(socket.IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, 1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--passive-ports", help="FIRST-LAST: passive data ports, taken ones skipped")
    parser.add_argument("--certificate", help="PEM chain: turns on explicit TLS")
    parser.add_argument("--key")
    parser.add_argument("--masquerade", help="address named in passive replies")
    arguments = parser.parse_args()

    logging.basicConfig(stream=sys.stderr, level=logging.INFO)
    authorizer = DummyAuthorizer()
    authorizer.add_user(arguments.user, arguments.password, arguments.root, perm="elradfmwMT")

    handler = FTPHandler
    if arguments.certificate:
        handler = TLS_FTPHandler
        handler.certfile = arguments.certificate
        handler.keyfile = arguments.key
    handler.authorizer = authorizer
    handler.active_dtp = ActiveDataConnection
    handler.banner = "halvex test server ready"
    if arguments.masquerade:
        handler.masquerade_address = arguments.masquerade
    if arguments.passive_ports:
        first, last = (int(port) for port in arguments.passive_ports.split("-"))
        handler.passive_ports = range(first, last + 1)

    server = FTPServer(("127.0.0.1", arguments.port), handler)
    server.serve_forever()


if __name__ == "__main__":
    main()
