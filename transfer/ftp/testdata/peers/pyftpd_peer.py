"""An FTP server for the engine's tests, on pyftpdlib: one user with a home folder, optionally
explicit TLS, optionally a false address in its passive replies. Run with /usr/bin/python3."""

import argparse
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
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
    handler.banner = "halvex test server ready"
    if arguments.masquerade:
        handler.masquerade_address = arguments.masquerade

    server = FTPServer(("127.0.0.1", arguments.port), handler)
    server.serve_forever()


if __name__ == "__main__":
    main()
