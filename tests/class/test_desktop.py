#!/usr/bin/env python3
"""wireview --class=URL against the real wireview-class on 127.0.0.1 (SQLite),
the desktop program headless with key scripts: the join on the bottom row,
K and H reported to the server and seen in the teacher's grid; reports made
while the server does not answer kept in the outbox file and sent once it
answers, each exactly once; a wrong PIN told on the row."""
import os
import shutil
import socket
import sys
import tempfile
import threading
import unittest
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from classserver import Client, Server, cube_edges, model_file  # noqa: E402
from wvtest import run_wireview  # noqa: E402

CUBE = model_file(cube_edges())
TRIANGLE = model_file([((0, 0, 0), (10, 0, 0)), ((10, 0, 0), (0, 10, 0)), ((0, 10, 0), (0, 0, 0))])
PIN = "4821"
# The bottom row's texts (texts/class_texts.cpp), in English with --lang=en.
HANDED_IN = "Handed in"
QUEUED = "Not sent yet: kept, sent later"
WRONG_PIN = "The PIN is wrong"


def typed(text):
    """Key-script steps that type text and press RETURN."""
    return [("SPACE" if c == " " else c) for c in text] + ["RET"]


class Gate:
    """A forwarder on 127.0.0.1 in front of the server that can stop
    answering the reports: a connection for /api/reports is closed
    without an answer while `reports_pass` is false, or for the next
    `refuse_reports` reports, as a server that went away does."""

    def __init__(self, port):
        self.target = port
        self.reports_pass = True
        self.refuse_reports = 0
        self.sock = socket.socket()
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(16)
        self.port = self.sock.getsockname()[1]
        threading.Thread(target=self.serve, daemon=True).start()

    def serve(self):
        while True:
            try:
                conn, _ = self.sock.accept()
            except OSError:
                return
            threading.Thread(target=self.handle, args=(conn,), daemon=True).start()

    def handle(self, conn):
        with conn:
            head = b""
            while b"\r\n\r\n" not in head:
                chunk = conn.recv(65536)
                if not chunk:
                    return
                head += chunk
            if b" /api/reports " in head.split(b"\r\n", 1)[0]:
                if self.refuse_reports > 0:
                    self.refuse_reports -= 1
                    return  # closed without an answer
                if not self.reports_pass:
                    return
            with socket.create_connection(("127.0.0.1", self.target)) as up:
                # The request as it came, its body read to its length (one
                # request per connection), then the answer until the
                # server closes.
                header, _, body = head.partition(b"\r\n\r\n")
                lines = header.split(b"\r\n")
                length = 0
                for line in lines[1:]:
                    name, _, value = line.partition(b":")
                    if name.strip().lower() == b"content-length":
                        length = int(value.strip())
                    if name.strip().lower() == b"expect":
                        # The gate takes the body itself (libcurl asks
                        # before a larger one).
                        conn.sendall(b"HTTP/1.1 100 Continue\r\n\r\n")
                        lines.remove(line)
                # The server closes after its answer (a half-closed socket
                # would make it drop the request).
                lines = [l for l in lines
                         if l.partition(b":")[0].strip().lower() != b"connection"]
                lines.append(b"Connection: close")
                header = b"\r\n".join(lines)
                while len(body) < length:
                    chunk = conn.recv(65536)
                    if not chunk:
                        return
                    body += chunk
                up.sendall(header + b"\r\n\r\n" + body)
                while True:
                    chunk = up.recv(65536)
                    if not chunk:
                        break
                    conn.sendall(chunk)

    def close(self):
        self.sock.close()


class DesktopClass(unittest.TestCase):
    def setUp(self):
        self.server = Server("sqlite")
        self.assertEqual(self.server.set_password().returncode, 0)
        self.server.start()
        self.addCleanup(self.server.cleanup)
        self.teacher = Client(self.server)
        self.assertEqual(self.teacher.login()[0], 200)
        status, _, answer = self.teacher.request("POST", "/api/classes", {"name": "2-B"})
        self.assertEqual(status, 201)
        self.code = answer["code"]
        for name, model in (("triangle", TRIANGLE), ("cube", CUBE)):
            status, _, _ = self.teacher.request(
                "PUT", "/api/classes/%s/tasks/%s" % (self.code, name), model, raw=True)
            self.assertEqual(status, 201)
        self.data_home = tempfile.mkdtemp(prefix="wv-data-")
        self.addCleanup(shutil.rmtree, self.data_home, ignore_errors=True)
        os.environ["XDG_DATA_HOME"] = self.data_home
        self.outbox = os.path.join(self.data_home, "wireview", "class-outbox")

    def wireview(self, steps, port=None, args=()):
        url = "http://127.0.0.1:%d" % (port or self.server.port)
        return run_wireview(steps, args=list(args), extra=["--class=" + url, "--lang=en"])

    def join_steps(self, name="Taro", pin=PIN, code=None):
        # The class code in lower case with a blank: read as the server reads it.
        code = code or (self.code[:3].lower() + " " + self.code[3:])
        return typed(code) + typed(name) + typed(pin)

    def history(self, student, task):
        status, _, answer = self.teacher.request(
            "GET", "/api/classes/%s/students/%s/tasks/%s/history" % (
                self.code, urllib.parse.quote(student), task))
        self.assertEqual(status, 200)
        return [h["kind"] for h in answer]

    def cell(self, student, task):
        status, _, grid = self.teacher.request("GET", "/api/classes/%s/grid" % self.code)
        self.assertEqual(status, 200)
        return next(c for c in grid["cells"] if c["student"] == student and c["task"] == task)

    def test_join_pick_check_twice_and_hand_in(self):
        # The second task by its number in the list; K shows its counts
        # (the key after it returns), H hands in and says so on the row.
        steps = self.join_steps() + ["dump tasks"] + typed("2") + [
            "dump started", "K", "SPACE", "K", "SPACE", "H", "dump handed", "SPACE"]
        r = self.wireview(steps)
        self.assertEqual(r.status, 0, r.stderr)
        listed = "\n".join(r.screen("tasks"))
        self.assertIn("1  triangle", listed)
        self.assertIn("2  cube", listed)
        state = r.state("started")
        self.assertEqual(state["task_name"], "cube")
        self.assertEqual(state["check_level"], 3)
        self.assertTrue(r.screen("handed")[24].strip().startswith(HANDED_IN), r.screen("handed")[24])
        self.assertEqual(self.history("Taro", "cube"), ["check", "check", "hand-in"])
        cell = self.cell("Taro", "cube")
        self.assertEqual(cell["state"], "handed in")
        self.assertEqual(cell["checks"], 2)
        # The student's model is empty: none of the cube's 12 edges.
        self.assertEqual((cell["matched"], cell["missing"], cell["extra"]), (0, 12, 0))
        self.assertIsNotNone(cell["handed_in_at"])
        # Nothing is left waiting, and the task is in none of the student's files.
        with open(self.outbox, encoding="ascii") as f:
            self.assertEqual(f.read(), "")
        self.assertEqual(os.listdir(r.workdir), [])

    def test_task_of_q_switch(self):
        r = self.wireview(self.join_steps() + ["dump started"], args=["/Q", "triangle"])
        self.assertEqual(r.status, 0, r.stderr)
        self.assertEqual(r.state("started")["task_name"], "triangle")

    def test_reports_kept_while_unanswered_arrive_once(self):
        gate = Gate(self.server.port)
        self.addCleanup(gate.close)
        gate.reports_pass = False
        r = self.wireview(self.join_steps() + typed("2") + [
            "K", "SPACE", "H", "dump queued", "SPACE"], port=gate.port)
        self.assertEqual(r.status, 0, r.stderr)
        self.assertTrue(r.screen("queued")[24].strip().startswith(QUEUED), r.screen("queued")[24])
        self.assertEqual(self.history("Taro", "cube"), [])
        with open(self.outbox, encoding="ascii") as f:
            self.assertEqual(len(f.read().splitlines()), 2)
        # The server answers again: the next start sends what waited, in
        # order, and one more check of this run after them.
        gate.reports_pass = True
        r = self.wireview(self.join_steps() + typed("2") + ["K", "SPACE"], port=gate.port)
        self.assertEqual(r.status, 0, r.stderr)
        self.assertEqual(self.history("Taro", "cube"), ["check", "hand-in", "check"])
        self.assertEqual(self.cell("Taro", "cube")["checks"], 2)
        with open(self.outbox, encoding="ascii") as f:
            self.assertEqual(f.read(), "")
        # A third run sends nothing again.
        r = self.wireview(self.join_steps() + typed("2"), port=gate.port)
        self.assertEqual(self.history("Taro", "cube"), ["check", "hand-in", "check"])

    def test_queued_report_goes_with_the_next_report(self):
        gate = Gate(self.server.port)
        self.addCleanup(gate.close)
        # The first check finds no server; the hand-in after it (ｸ, the H
        # key in kana mode) finds one and takes the waiting check along,
        # before itself.
        gate.refuse_reports = 1
        r = self.wireview(self.join_steps() + typed("1") + ["K", "SPACE", "dump checked", "ｸ",
                                                            "dump handed", "SPACE"],
                          port=gate.port)
        self.assertEqual(r.status, 0, r.stderr)
        self.assertTrue(r.screen("handed")[24].strip().startswith(HANDED_IN))
        self.assertEqual(self.history("Taro", "triangle"), ["check", "hand-in"])
        self.assertEqual(self.cell("Taro", "triangle")["state"], "handed in")

    def test_wrong_pin_is_told_and_esc_starts_without_a_class(self):
        first = Client(self.server)
        self.assertEqual(first.join(self.code, "Hana", PIN)[0], 200)
        # The wrong PIN, the message, then the code is asked again (as
        # typed) and ESC gives up: the program starts as without --class.
        r = self.wireview(self.join_steps(name="Hana", pin="1111") + [
            "dump told", "SPACE", "dump again", "ESC", "dump plain"])
        self.assertEqual(r.status, 0, r.stderr)
        self.assertTrue(r.screen("told")[24].strip().startswith(WRONG_PIN), r.screen("told")[24])
        self.assertIn(self.code[:3].lower(), r.screen("again")[24])
        self.assertEqual(r.state("plain")["task_name"], "")
        self.assertEqual(self.history("Hana", "cube"), [])

    def test_server_not_there(self):
        # A port nothing listens on: the join is told, ESC gives up.
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            free = s.getsockname()[1]
        r = self.wireview(self.join_steps() + ["dump told", "SPACE", "ESC", "dump plain"], port=free)
        self.assertEqual(r.status, 0, r.stderr)
        self.assertIn("No answer from the server", r.screen("told")[24])
        self.assertEqual(r.state("plain")["task_name"], "")


class ClassOption(unittest.TestCase):
    def test_the_address_is_checked(self):
        import subprocess
        from wvtest import WIREVIEW
        for args, said in ((["--class=ftp://127.0.0.1/"], "--class needs the class server's address"),
                           (["--class=127.0.0.1:8080"], "--class needs the class server's address"),
                           (["--class", "http://127.0.0.1:8080"], "write --class=http://127.0.0.1:8080")):
            r = subprocess.run([WIREVIEW, "--headless"] + args, capture_output=True, text=True, timeout=60)
            self.assertEqual(r.returncode, 2, args)
            self.assertIn(said, r.stderr)


if __name__ == "__main__":
    unittest.main()
