#!/usr/bin/env python3
"""The class server's HTTP interface against the real program on
127.0.0.1, once with SQLite and once with PostgreSQL: the main paths and
every refusal of docs/class-api.md."""
import http.client
import io
import json
import os
import re
import ssl
import subprocess
import sys
import time
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from classserver import Client, Server, cube_edges, model_file, psql_query, read_events  # noqa: E402

CODE_RE = re.compile(r"^[ACDEFGHJKMNPQRTUVWXY34679]{6}$")
# Every SQL metacharacter in a name (no blank in a report id).
NASTY = "x'); DROP TABLE students;--\"%_\\"
NASTY_ID = "x');DROP_TABLE_reports;--\"%\\"
CUBE = model_file(cube_edges())
# 10 of the cube's 12 edges and one diagonal, moved by (5, 5, 5): the
# placement does not count, so 10 matched, 2 missing, 1 extra.
PARTIAL = model_file(cube_edges(at=(5, 5, 5))[:10] + [((5, 5, 5), (15, 15, 15))])


def dxf_of_lines(lines, extra=""):
    """A minimal DXF: LINE entities in the ENTITIES section."""
    out = ["0", "SECTION", "2", "ENTITIES"]
    for (a, b) in lines:
        out += ["0", "LINE", "8", "0", "10", str(a[0]), "20", str(a[1]), "30", str(a[2]),
                "11", str(b[0]), "21", str(b[1]), "31", str(b[2])]
    out += [extra] if extra else []
    out += ["0", "ENDSEC", "0", "EOF"]
    return ("\r\n".join(x for x in out if x) + "\r\n").encode()


class ApiCases:
    database = None

    def setUp(self):
        self.server = Server(self.database)
        self.assertEqual(self.server.set_password().returncode, 0)
        self.server.start()
        self.teacher = Client(self.server)
        self.assertEqual(self.teacher.login()[0], 200)
        status, _, answer = self.teacher.request("POST", "/api/classes", {"name": "1-A"})
        self.assertEqual(status, 201)
        self.code = answer["code"]
        self.put_task("cube", CUBE)

    def tearDown(self):
        self.server.cleanup()

    def put_task(self, name, body, content_type="application/octet-stream"):
        status, _, answer = self.teacher.request(
            "PUT", "/api/classes/%s/tasks/%s" % (self.code, quote(name)), body, raw=True,
            headers={"Content-Type": content_type})
        return status, answer

    def student(self, name="Aiko", pin="1234", code=None):
        c = Client(self.server)
        status, answer = c.join(code or self.code, name, pin)
        self.assertEqual(status, 200, answer)
        return c

    def grid(self):
        status, _, g = self.teacher.request("GET", "/api/classes/%s/grid" % self.code)
        self.assertEqual(status, 200)
        return {(c["student"], c["task"]): c for c in g["cells"]}, g

    # --- the teacher ---
    def test_login_cookie_and_csrf(self):
        first = Client(self.server)
        status, res, answer = first.login()
        cookie = res.getheader("Set-Cookie")
        self.assertIn("HttpOnly", cookie)
        self.assertIn("SameSite=Strict", cookie)
        self.assertRegex(answer["csrf"], r"^[0-9a-f]{64}$")
        self.assertEqual(Client(self.server).login("wrong password")[0], 403)
        # No session: 401; a session without the token: 403.
        self.assertEqual(Client(self.server).request("GET", "/api/classes")[0], 401)
        no_token = Client(self.server)
        no_token.cookie = first.cookie
        self.assertEqual(no_token.request("GET", "/api/classes")[0], 200)
        self.assertEqual(no_token.request("POST", "/api/classes", {"name": "x"})[0], 403)
        no_token.csrf = "0" * 64
        self.assertEqual(no_token.request("POST", "/api/classes", {"name": "x"})[0], 403)
        for method, path in [("PUT", "/tasks/t"), ("PATCH", "/tasks/cube"), ("DELETE", "/tasks/cube")]:
            status, _, _ = no_token.request(method, "/api/classes/%s%s" % (self.code, path), {"level": 1})
            self.assertEqual(status, 403, method)
        # Logout ends the session.
        self.assertEqual(first.request("POST", "/api/teacher/logout", {})[0], 200)
        self.assertEqual(first.request("GET", "/api/classes")[0], 401)

    def test_classes_and_codes(self):
        status, _, classes = self.teacher.request("GET", "/api/classes")
        self.assertEqual(classes, [{"code": self.code, "name": "1-A"}])
        self.assertRegex(self.code, CODE_RE)
        for bad in ["", "a" * 41, "tab\there", "nl\n", "\x7f", "\u0085"]:
            self.assertEqual(self.teacher.request("POST", "/api/classes", {"name": bad})[0], 400, repr(bad))
        self.assertEqual(self.teacher.request("POST", "/api/classes", {"name": "ａ" * 40})[0], 201)

    def test_tasks_put_patch_delete(self):
        status, _, tasks = self.teacher.request("GET", "/api/classes/%s/tasks" % self.code)
        self.assertEqual(tasks[0]["name"], "cube")
        self.assertEqual((tasks[0]["level"], tasks[0]["open"]), (3, True))
        self.assertEqual(self.put_task("second", PARTIAL)[0], 201)
        status, answer = self.put_task("cube", PARTIAL)
        self.assertEqual((status, answer["created"]), (200, False))
        path = "/api/classes/%s/tasks/" % self.code
        status, _, answer = self.teacher.request("PATCH", path + "cube", {"level": 1})
        self.assertEqual((answer["level"], answer["open"]), (1, True))
        status, _, answer = self.teacher.request("PATCH", path + "cube", {"position": 10.5})
        self.assertEqual((answer["level"], answer["position"]), (1, 10.5))
        _, _, tasks = self.teacher.request("GET", "/api/classes/%s/tasks" % self.code)
        self.assertEqual([t["name"] for t in tasks], ["second", "cube"])
        for bad in [{"level": 4}, {"level": -1}, {"level": "1"}, {"open": 1}, {"position": "x"}]:
            self.assertEqual(self.teacher.request("PATCH", path + "cube", bad)[0], 400, bad)
        self.assertEqual(self.teacher.request("PATCH", path + "none", {"level": 1})[0], 404)
        self.assertEqual(self.teacher.request("DELETE", path + "second")[0], 200)
        self.assertEqual(self.teacher.request("DELETE", path + "second")[0], 404)
        self.assertEqual(self.put_task("x" * 41, CUBE)[0], 400)
        self.assertEqual(self.put_task("bad", b"not a model")[0], 400)
        self.assertEqual(self.teacher.request("PUT", "/api/classes/ZZZZZZ/tasks/t", CUBE, raw=True)[0], 404)

    def test_model_limits(self):
        many = model_file([((i, 0, 0), (i, 1, 0)) for i in range(1001)])
        status, answer = self.put_task("big", many)
        self.assertEqual(status, 413)
        self.assertIn("1000", answer["error"])
        self.assertEqual(self.put_task("thousand", model_file([((i, 0, 0), (i, 1, 0)) for i in range(1000)]))[0],
                         201)
        s = self.student()
        self.assertEqual(s.report("r1", "cube", "check", many)[0], 413)
        # The body limit: 256 KB.
        status, _, answer = s.request("POST", "/api/reports", b"{" + b" " * (256 * 1024 + 1) + b"}", raw=True,
                                      headers={"Content-Type": "application/json"})
        self.assertEqual(status, 413)

    def test_dxf_tasks_are_converted_with_all_entities(self):
        lines = cube_edges()
        # An LWPOLYLINE (not a LINE): only an all-entities conversion keeps it.
        poly = "\r\n".join(["0", "LWPOLYLINE", "8", "0", "90", "2", "70", "0",
                            "10", "0", "20", "0", "10", "0", "20", "30"])
        status, answer = self.put_task("drawing", dxf_of_lines(lines, poly), "image/vnd.dxf")
        self.assertEqual(status, 201, answer)
        self.assertEqual(answer["segments"], 13)
        status, answer = self.put_task("huge", dxf_of_lines([((i, 0, 0), (i, 1, 0)) for i in range(1001)]),
                                       "image/vnd.dxf")
        self.assertEqual(status, 413)
        self.assertIn("1000", answer["error"])
        self.assertEqual(self.put_task("junk", b"0\r\nSECTION\r\nbroken", "image/vnd.dxf")[0], 400)

    # --- the students ---
    def test_join_refusals_and_same_student(self):
        s = self.student("Ken", "0042", code=self.code.lower())
        anon = Client(self.server)
        self.assertEqual(anon.join(self.code, "Ken", "9999")[0], 403)
        self.assertEqual(anon.join(self.code, "Ken\x01", "0042")[0], 400)
        self.assertEqual(anon.join(self.code, "", "0042")[0], 400)
        self.assertEqual(anon.join(self.code, "Ken", "42")[0], 400)
        self.assertEqual(anon.join(self.code, "Ken", "abcd")[0], 400)
        self.assertEqual(anon.join("QQQQQQ", "Ken", "0042")[0], 404)
        self.assertEqual(anon.join("0OIL15", "Ken", "0042")[0], 404)
        again = self.student("Ken", "0042")
        s.report("a", "cube", "check", PARTIAL)
        again.report("b", "cube", "check", PARTIAL)
        cells, g = self.grid()
        self.assertEqual(g["students"], ["Ken"])
        self.assertEqual(cells[("Ken", "cube")]["checks"], 2)
        # The teacher resets the PIN: the next join chooses a new one.
        self.assertEqual(self.teacher.request(
            "POST", "/api/classes/%s/students/Ken/reset-pin" % self.code, {})[0], 200)
        self.assertEqual(self.student("Ken", "7777").request("GET", "/api/tasks")[0], 200)
        self.assertEqual(anon.join(self.code, "Ken", "0042")[0], 403)

    def test_students_see_only_open_tasks(self):
        self.put_task("closed", PARTIAL)
        self.teacher.request("PATCH", "/api/classes/%s/tasks/closed" % self.code, {"open": False})
        s = self.student()
        status, _, tasks = s.request("GET", "/api/tasks")
        self.assertEqual(tasks, [{"name": "cube", "level": 3}])
        status, _, body = s.request("GET", "/api/tasks/cube")
        self.assertEqual(status, 200)
        self.assertEqual(body.split()[3], b"12")
        self.assertEqual(s.request("GET", "/api/tasks/closed")[0], 403)
        self.assertEqual(s.report("r", "closed", "check", CUBE)[0], 403)
        self.assertEqual(s.request("GET", "/api/tasks/none")[0], 404)
        self.assertEqual(Client(self.server).request("GET", "/api/tasks")[0], 401)
        # A student's token opens no teacher's page.
        self.assertEqual(s.request("GET", "/api/classes/%s/grid" % self.code)[0], 401)

    def test_reports_are_checked_by_the_server_and_stored_once(self):
        s = self.student()
        # The page's own counts are not looked at.
        status, _, answer = s.request("POST", "/api/reports", {
            "id": "r1", "task": "cube", "kind": "check", "matched": 99,
            "model": __import__("base64").b64encode(PARTIAL).decode()})
        self.assertEqual(answer, {"stored": True, "matched": 10, "missing": 2, "extra": 1, "correct": False})
        status, _, again = s.report("r1", "cube", "hand-in", CUBE)
        self.assertEqual(again, answer)
        other = self.student("Ben", "1111")
        self.assertEqual(other.report("r1", "cube", "check", CUBE)[2]["correct"], True)
        cells, _ = self.grid()
        self.assertEqual((cells[("Aiko", "cube")]["checks"], cells[("Aiko", "cube")]["state"]), (1, "working"))
        self.assertEqual(cells[("Ben", "cube")]["matched"], 12)
        status, _, hand_in = s.report("r2", "cube", "hand-in", CUBE)
        self.assertEqual(hand_in["correct"], True)
        cells, _ = self.grid()
        self.assertEqual(cells[("Aiko", "cube")]["state"], "handed in")
        self.assertTrue(cells[("Aiko", "cube")]["handed_in_at"].endswith("Z"))
        for bad in [{"id": "", "task": "cube", "kind": "check", "model": ""},
                    {"id": "a b", "task": "cube", "kind": "check", "model": ""},
                    {"id": "r9", "task": "cube", "kind": "other", "model": ""},
                    {"id": "r9", "task": "cube", "kind": "check", "model": "***"},
                    {"id": "r9", "task": "cube", "kind": "check"}]:
            self.assertEqual(s.request("POST", "/api/reports", bad)[0], 400, bad)
        self.assertEqual(s.request("POST", "/api/reports", b"[1", raw=True)[0], 400)

    def test_answers_carry_only_what_the_level_shows(self):
        path = "/api/classes/%s/tasks/cube" % self.code
        s = self.student()
        expected = {
            0: {"stored": True},
            1: {"stored": True, "matched": 10, "missing": 2, "extra": 1},
            2: {"stored": True, "matched": 10, "missing": 2, "extra": 1},
            3: {"stored": True, "matched": 10, "missing": 2, "extra": 1, "correct": False},
        }
        for level, want in expected.items():
            self.teacher.request("PATCH", path, {"level": level})
            _, _, answer = s.report("level%d" % level, "cube", "check", PARTIAL)
            views = answer.pop("views", None)
            self.assertEqual(answer, want, level)
            if level == 2:
                # The missing edges and the diagonal show in every view.
                self.assertEqual(sorted(views), ["front", "plan", "right"])
        # The teacher sees everything at every level.
        cells, _ = self.grid()
        self.assertEqual(cells[("Aiko", "cube")]["missing"], 2)

    def test_level_two_names_only_the_views_that_differ(self):
        self.teacher.request("PATCH", "/api/classes/%s/tasks/cube" % self.code, {"level": 2})
        # The cube with one front edge (along x, at z=0, y=0) lacking and
        # an extra edge along z at the back corner x=y=0... which the
        # right-side and plan views show as a line, the front view as a point.
        edges = [e for e in cube_edges() if e != ((0, 0, 0), (10, 0, 0))]
        edges.append(((0, 0, 0), (10, 0, 0)))  # put back: nothing differs
        s = self.student()
        _, _, answer = s.report("same", "cube", "check", model_file(edges))
        self.assertEqual(answer["views"], [])
        # A segment along z from (0,0,0) to (0,0,-10): seen end-on in the
        # front view (a point), as a line in the plan and the right side.
        _, _, answer = s.report("z", "cube", "check", model_file(cube_edges() + [((0, 0, 10), (0, 0, 20))]))
        self.assertEqual(answer["views"], ["plan", "right"])

    def test_names_with_sql_metacharacters(self):
        status, _, answer = self.teacher.request("POST", "/api/classes", {"name": NASTY})
        code = answer["code"]
        self.code = code
        self.assertEqual(self.put_task(NASTY, CUBE)[0], 201)
        s = self.student(NASTY, "1234")
        self.assertEqual(s.report(NASTY_ID, NASTY, "hand-in", CUBE)[0], 200)
        self.assertEqual(s.report(NASTY_ID, NASTY, "hand-in", CUBE)[2]["correct"], True)
        cells, g = self.grid()
        self.assertEqual(g["class"]["name"], NASTY)
        self.assertEqual(cells[(NASTY, NASTY)]["state"], "handed in")
        _, _, classes = self.teacher.request("GET", "/api/classes")
        self.assertEqual(len(classes), 2)

    # --- the teacher's views ---
    def test_csv_and_zip(self):
        self.put_task("a/b", PARTIAL)
        s = self.student("山田/../x", "1234")
        s.report("1", "cube", "check", PARTIAL)
        s.report("2", "cube", "hand-in", PARTIAL)
        s.report("3", "cube", "hand-in", CUBE)
        s.report("4", "a/b", "hand-in", PARTIAL)
        # A check after the hand-in is counted; the cell keeps the hand-in.
        s.report("5", "cube", "check", PARTIAL)
        self.student("=SUM(A1)", "1234")
        status, res, csv = self.teacher.request("GET", "/api/classes/%s/grid.csv" % self.code)
        rows = csv.decode().split("\r\n")
        self.assertEqual(rows[0], "student,task,state,matched,missing,extra,checks,handed_in_at")
        self.assertIn("'=SUM(A1),cube,not started,,,,0,", rows)
        row = [r for r in rows if r.startswith("山田/../x,cube,")][0].split(",")
        self.assertEqual(row[2:7], ["handed in", "12", "0", "0", "2"])
        status, res, data = self.teacher.request("GET", "/api/classes/%s/hand-ins.zip" % self.code)
        self.assertEqual(status, 200)
        z = zipfile.ZipFile(io.BytesIO(data))
        names = sorted(z.namelist())
        self.assertEqual(names, ["山田_.._x/a_b", "山田_.._x/cube"])
        for info in z.infolist():
            self.assertTrue(info.flag_bits & 0x800)  # UTF-8 names
        # The last hand-in, as wireview writes it: the cube's 12 segments.
        text = z.read("山田_.._x/cube").decode("ascii", "replace")
        self.assertEqual(int(float(text.split()[3])), 12)
        self.assertTrue(text.endswith("\r\n"))

    def test_views_and_class_svg(self):
        s = self.student()
        s.report("1", "cube", "check", PARTIAL)
        self.student("Ben", "1111").report("1", "cube", "check", CUBE)
        base = "/api/classes/%s" % self.code
        status, res, svg = self.teacher.request("GET", base + "/students/Aiko/tasks/cube/views.svg")
        self.assertEqual((status, res.getheader("Content-Type")), (200, "image/svg+xml"))
        svg = svg.decode()
        # Three views; 10 matched, 2 missing, 1 extra edge in each.
        self.assertEqual(svg.count("<g class=\"view\""), 3)
        self.assertEqual(svg.count("#1a7f37"), 30)
        self.assertEqual(svg.count("#d00000"), 6)
        self.assertEqual(svg.count("#0a50d0"), 3)
        status, _, history = self.teacher.request("GET", base + "/students/Aiko/tasks/cube/history")
        self.assertEqual([(h["kind"], h["missing"]) for h in history], [("check", 2)])
        self.assertEqual(self.teacher.request("GET", base + "/students/Nobody/tasks/cube/views.svg")[0], 404)
        status, _, svg = self.teacher.request("GET", base + "/tasks/cube/class.svg")
        svg = svg.decode()
        # Two of twelve edges were missed by one of the two students.
        self.assertEqual(svg.count("1 / 2 missed"), 6)
        self.assertEqual(svg.count("0 / 2 missed"), 30)

    def test_events_within_two_seconds_one_per_report(self):
        other = self.teacher.request("POST", "/api/classes", {"name": "2-B"})[2]["code"]
        conn = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=10)
        conn.request("GET", "/api/classes/%s/events" % self.code, headers={"Cookie": self.teacher.cookie})
        res = conn.getresponse()
        self.assertEqual(res.getheader("Content-Type"), "text/event-stream")
        s = self.student()
        outsider = self.student("Out", "1234", code=other)
        sent = {}
        for rid in ["e1", "e2", "e1"]:  # the repeated id makes no event
            sent.setdefault(rid, time.monotonic())
            s.report(rid, "cube", "check", PARTIAL)
            outsider.report(rid, "cube", "check", PARTIAL)  # no task there: refused
        sent["h"] = time.monotonic()
        s.report("h", "cube", "hand-in", CUBE)
        events = read_events(res, 3, time.monotonic() + 5)
        time.sleep(1.5)
        conn.close()
        self.assertEqual([e["kind"] for _, e in events], ["check", "check", "hand-in"])
        self.assertEqual(events[0][1], {"student": "Aiko", "task": "cube", "kind": "check", "matched": 10,
                                        "missing": 2, "extra": 1, "at": events[0][1]["at"]})
        for (at, _), rid in zip(events, ["e1", "e2", "h"]):
            self.assertLess(at - sent[rid], 2.0)

    def test_sessions_and_tokens_survive_a_restart(self):
        s = self.student()
        self.server.stop()
        self.server.start()
        self.assertEqual(self.teacher.request("GET", "/api/classes")[0], 200)
        self.assertEqual(s.request("GET", "/api/tasks")[0], 200)

    def test_failed_logins_and_joins_are_rate_limited(self):
        # A class behind one address joins at once.
        for i in range(40):
            self.student("s%d" % i, "1234")
        anon = Client(self.server)
        for _ in range(20):
            self.assertEqual(anon.join(self.code, "s1", "9999")[0], 403)
        self.assertEqual(anon.join(self.code, "s1", "1234")[0], 429)
        self.assertEqual(Client(self.server).login()[0], 429)

    def test_headers_and_paths(self):
        for path in ["/teacher/", "/api/classes", "/nothing"]:
            status, res, _ = self.teacher.request("GET", path)
            self.assertIn("default-src 'self'", res.getheader("Content-Security-Policy"), path)
        for path in ["/../../etc/passwd", "/%2e%2e/%2e%2e/etc/passwd", "/teacher/../../etc/hostname"]:
            status, _, body = self.teacher.request("GET", path)
            self.assertIn(status, (400, 404), path)
        self.assertTrue(any("students open: http://127.0.0.1:" in line for line in self.server.lines))


def quote(name):
    from urllib.parse import quote as q
    return q(name, safe="")


class SqliteApi(ApiCases, unittest.TestCase):
    database = "sqlite"

    def test_tls(self):
        folder = self.server.data
        cert, key = os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                        "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"],
                       check=True, capture_output=True)
        self.server.stop()
        self.server.extra = ["--tls-cert=" + cert, "--tls-key=" + key]
        self.server.start()
        self.assertTrue(any(line.startswith("students open: https://") for line in self.server.lines))
        conn = http.client.HTTPSConnection("127.0.0.1", self.server.port, timeout=10,
                                           context=ssl.create_default_context(cafile=cert))
        conn.request("POST", "/api/teacher/login", body=json.dumps({"password": "teacher-secret-1"}))
        res = conn.getresponse()
        res.read()
        conn.close()
        self.assertEqual(res.status, 200)
        self.assertIn("Secure", res.getheader("Set-Cookie"))


class PostgresApi(ApiCases, unittest.TestCase):
    database = "postgres"

    def test_two_processes_share_one_database(self):
        second = Server("postgres", conninfo=self.server.conninfo).start()
        try:
            conn = http.client.HTTPConnection("127.0.0.1", second.port, timeout=10)
            conn.request("GET", "/api/classes/%s/events" % self.code, headers={"Cookie": self.teacher.cookie})
            res = conn.getresponse()
            s = self.student()
            sent = time.monotonic()
            s.report("x", "cube", "check", PARTIAL)
            events = read_events(res, 1, time.monotonic() + 5)
            conn.close()
            self.assertEqual(len(events), 1)
            self.assertLess(events[0][0] - sent, 2.0)
            self.assertEqual(psql_query(self.server.conninfo, "SELECT COUNT(*) FROM reports"), "1")
        finally:
            second.cleanup()


if __name__ == "__main__":
    unittest.main(verbosity=2)
