#!/usr/bin/env python3
"""Many open teacher grids do not starve the interface: every server-sent
events stream holds a server thread for as long as it is open, and 200 of
them (more than the 128 threads the server starts with) are all served
while a student still joins and reports, and each stream gets the report's
event."""
import base64
import http.client
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from classserver import Client, Server, cube_edges, model_file, read_events  # noqa: E402

STREAMS = 200
CUBE = model_file(cube_edges())


class ManyStreams(unittest.TestCase):
    def setUp(self):
        self.server = Server("sqlite")
        self.assertEqual(self.server.set_password().returncode, 0)
        self.server.start()
        self.addCleanup(self.server.cleanup)
        self.teacher = Client(self.server)
        self.assertEqual(self.teacher.login()[0], 200)
        self.code = self.teacher.request("POST", "/api/classes", {"name": "busy"})[2]["code"]
        status, _, _ = self.teacher.request("PUT", "/api/classes/%s/tasks/cube" % self.code, CUBE, raw=True)
        self.assertEqual(status, 201)

    def open_stream(self):
        conn = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=20)
        conn.request("GET", "/api/classes/%s/events" % self.code, headers={"Cookie": self.teacher.cookie})
        res = conn.getresponse()
        self.assertEqual(res.status, 200)
        # The stream says it is open at once: a thread serves it.
        self.assertEqual(res.read1(64).split(b"\n")[0], b": open")
        return conn, res

    def test_two_hundred_streams_and_the_interface_still_answers(self):
        streams = []
        try:
            for _ in range(STREAMS):
                streams.append(self.open_stream())
            # A student joins and reports while every stream is open.
            student = Client(self.server)
            status, answer = student.join(self.code, "Mio", "1234")
            self.assertEqual(status, 200, answer)
            status, _, answer = student.request("GET", "/api/tasks", timeout=10)
            self.assertEqual(status, 200)
            status, _, answer = student.request("POST", "/api/reports", {
                "id": "r1", "task": "cube", "kind": "check",
                "model": base64.b64encode(CUBE).decode()}, timeout=10)
            self.assertEqual(status, 200, answer)
            self.assertEqual(answer["matched"], 12)
            # Every grid hears of it.
            deadline = time.monotonic() + 20
            for _conn, res in streams:
                events = read_events(res, 1, deadline)
                self.assertEqual(len(events), 1)
                self.assertEqual(events[0][1]["student"], "Mio")
        finally:
            for conn, _res in streams:
                conn.close()


if __name__ == "__main__":
    unittest.main()
