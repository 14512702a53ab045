"""The update server of the updater's tests, on pyftpdlib: one read-only user over a folder of
update groups. Optionally slow (a byte rate for downloads, so that progress can be watched) and
optionally failing: the first N downloads of paths holding a text break off after half of the
file with a 426 reply, as when a transfer is dropped. Or untrue to its listing: each file sent
with bytes after it, or only its first half, and the transfer then ended as complete (226);
these too only of the paths holding the text, where one is given.
Run with /usr/bin/python3."""

import argparse
import errno
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FileProducer, FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


class HalfThenFail:
    """A file that reads its first half, then fails as a broken disk would."""

    def __init__(self, file, size):
        self.file = file
        self.left = max(1, size // 2)

    def read(self, count):
        if self.left <= 0:
            raise OSError(errno.EIO, "transfer dropped by the test server")
        data = self.file.read(min(count, self.left))
        self.left -= len(data)
        return data


class Untrue:
    """A file that reads as its first half (`half`), or as itself followed by `pad` bytes."""

    def __init__(self, file, size, half, pad):
        self.file = file
        self.left = size // 2 if half else None
        self.pad = pad

    def read(self, count):
        if self.left is not None:
            data = self.file.read(min(count, self.left))
            self.left -= len(data)
            return data
        data = self.file.read(count)
        if data or self.pad <= 0:
            return data
        filler = b"<!-- -->\n" * (min(count, self.pad) // 9 + 1)
        data = filler[: min(count, self.pad)]
        self.pad -= len(data)
        return data


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--passive-ports", help="FIRST-LAST: passive data ports, taken ones skipped")
    parser.add_argument("--rate", type=int, default=0, help="download bytes per second (0: no limit)")
    parser.add_argument("--fail-first", type=int, default=0, help="downloads that break off")
    parser.add_argument("--fail-match", default="", help="only of paths holding this text")
    parser.add_argument("--half", action="store_true", help="send half of each file as all of it")
    parser.add_argument("--pad", type=int, default=0, help="bytes sent after each file")
    arguments = parser.parse_args()

    logging.basicConfig(stream=sys.stderr, level=logging.INFO)
    authorizer = DummyAuthorizer()
    authorizer.add_user(arguments.user, arguments.password, arguments.root, perm="elr")
    failures = {"left": arguments.fail_first}

    class Handler(FTPHandler):
        def ftp_RETR(self, file):
            failing = failures["left"] > 0 and arguments.fail_match in file
            untrue = (arguments.half or arguments.pad > 0) and arguments.fail_match in file
            if not failing and not untrue:
                return super().ftp_RETR(file)
            if failing:
                failures["left"] -= 1
            try:
                fd = self.run_as_current_user(self.fs.open, file, "rb")
                size = self.fs.getsize(file)
            except OSError as error:
                self.respond("550 %s." % error.strerror)
                return None
            source = HalfThenFail(fd, size) if failing else Untrue(fd, size, arguments.half, arguments.pad)
            producer = FileProducer(source, self._current_type)
            self.push_dtp_data(producer, isproducer=True, file=fd, cmd="RETR")
            return file

    dtp = ThrottledDTPHandler
    dtp.write_limit = arguments.rate
    Handler.dtp_handler = dtp
    Handler.authorizer = authorizer
    Handler.banner = "halvex update test server ready"
    # The producer above must see every byte: no sendfile shortcut.
    Handler.use_sendfile = False
    if arguments.passive_ports:
        first, last = (int(port) for port in arguments.passive_ports.split("-"))
        Handler.passive_ports = range(first, last + 1)

    server = FTPServer(("127.0.0.1", arguments.port), Handler)
    server.serve_forever()


if __name__ == "__main__":
    main()
