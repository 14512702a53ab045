"""The tests' loopback ports for the tests that are scripts: ports of a slice outside the
system's ephemeral range (testsupport/test_ports.h), handed out by halvex-test-ports, which
holds them until close(). Without the program, ports the system picks (0) and no passive range."""

import subprocess
import threading


class TestPorts:
    def __init__(self, program=None):
        self.lock = threading.Lock()
        self.process = None
        self.passive = None
        if program:
            self.process = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
            line = self.process.stdout.readline().strip()
            self.passive = line if line and line != "-" else None

    def port(self):
        """A port that no socket held a moment ago, or 0 for one the system picks."""
        if not self.process:
            return 0
        with self.lock:
            self.process.stdin.write("\n")
            self.process.stdin.flush()
            return int(self.process.stdout.readline())

    def passive_arguments(self):
        """The passive ports as the FTP servers of the scripts take them, or none."""
        return ["--passive-ports", self.passive] if self.passive else []

    def close(self):
        if self.process:
            self.process.stdin.close()
            self.process.wait()
            self.process = None
