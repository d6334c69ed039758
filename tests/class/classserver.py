"""Runs the real wireview-class on 127.0.0.1 (a free port) for the tests,
with SQLite in a temporary folder or a fresh database on the tests'
PostgreSQL server (tests/class/pg-cluster), and talks HTTP to it."""
import base64
import http.client
import json
import os
import random
import shutil
import subprocess
import tempfile
import time

PROGRAM = os.environ.get("WIREVIEW_CLASS", "wireview-class")
PASSWORD = "teacher-secret-1"


def pg_conninfo():
    with open(os.environ["WV_PG_STATE"], encoding="utf-8") as f:
        folder, conninfo = f.read().split("\n")[:2]
    return folder, conninfo


def fresh_postgres_database():
    """The connection string of a new empty database."""
    folder, conninfo = pg_conninfo()
    name = "wvapi_%d" % random.randrange(10**12)
    psql = shutil.which("psql") or "/usr/lib/postgresql/15/bin/psql"
    subprocess.run([psql, "-q", conninfo, "-c", "CREATE DATABASE " + name], check=True,
                   stdout=subprocess.DEVNULL)
    return conninfo.replace("/postgres?", "/%s?" % name)


def psql_query(conninfo, sql):
    psql = shutil.which("psql") or "/usr/lib/postgresql/15/bin/psql"
    out = subprocess.run([psql, "-qAt", conninfo, "-c", sql], check=True, capture_output=True, text=True)
    return out.stdout.strip()


class Server:
    """One wireview-class process; database is "sqlite" or "postgres"."""

    def __init__(self, database, data=None, conninfo=None, site=None, extra=()):
        self.database = database
        self.data = data or tempfile.mkdtemp(prefix="wvclass-")
        self.conninfo = conninfo or (fresh_postgres_database() if database == "postgres" else None)
        self.site = site
        self.extra = list(extra)
        self.proc = None
        self.port = None
        self.lines = []

    def args(self):
        if self.database == "postgres":
            return ["--database=" + self.conninfo]
        return ["--data=" + self.data]

    def set_password(self, password=PASSWORD):
        return subprocess.run([PROGRAM, "--set-password"] + self.args(), input=password + "\n", text=True,
                              capture_output=True, timeout=60)

    def start(self):
        cmd = [PROGRAM, "--listen=127.0.0.1:0"] + self.args()
        if self.site:
            cmd.append("--site=" + self.site)
        cmd += self.extra
        self.proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                     stdin=subprocess.DEVNULL)
        # The start-up lines come at once although stdout is a pipe.
        self.lines = []
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError("wireview-class ended: " + self.proc.stderr.read())
            self.lines.append(line)
            if line.startswith("teacher:"):
                break
        first = self.lines[0]
        self.port = int(first.split("127.0.0.1:")[1].split()[0])
        return self

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(timeout=30)
        if self.proc:
            self.proc.stdout.close()
            self.proc.stderr.close()
        self.proc = None

    def kill(self):
        self.proc.kill()
        self.proc.wait(timeout=30)
        self.proc.stdout.close()
        self.proc.stderr.close()
        self.proc = None

    def cleanup(self):
        self.stop()
        shutil.rmtree(self.data, ignore_errors=True)


class Client:
    """HTTP to the server, keeping the teacher's cookie and CSRF token."""

    def __init__(self, server):
        self.server = server
        self.cookie = None
        self.csrf = None
        self.token = None

    def request(self, method, path, body=None, headers=None, raw=False, timeout=30):
        conn = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=timeout)
        h = dict(headers or {})
        if self.cookie:
            h.setdefault("Cookie", self.cookie)
        if self.csrf and method != "GET":
            h.setdefault("X-CSRF-Token", self.csrf)
        if self.token:
            h.setdefault("Authorization", "Bearer " + self.token)
        data = body
        if body is not None and not raw:
            data = json.dumps(body).encode()
            h.setdefault("Content-Type", "application/json")
        try:
            conn.request(method, path, body=data, headers=h)
            res = conn.getresponse()
            payload = res.read()
        finally:
            conn.close()
        answer = payload
        if (res.getheader("Content-Type") or "").startswith("application/json"):
            answer = json.loads(payload)
        return res.status, res, answer

    def login(self, password=PASSWORD):
        status, res, answer = self.request("POST", "/api/teacher/login", {"password": password})
        if status == 200:
            self.cookie = res.getheader("Set-Cookie").split(";")[0]
            self.csrf = answer["csrf"]
        return status, res, answer

    def join(self, code, name, pin):
        status, _res, answer = self.request("POST", "/api/join", {"class": code, "name": name, "pin": pin})
        if status == 200:
            self.token = answer["token"]
        return status, answer

    def report(self, report_id, task, kind, model_bytes):
        return self.request("POST", "/api/reports", {
            "id": report_id, "task": task, "kind": kind,
            "model": base64.b64encode(model_bytes).decode()})


def model_file(segments, centre=(0, 0, 0)):
    """A model file as text: the header record, one record per segment,
    a title line."""
    lines = ["%g %g %g %d" % (centre[0], centre[1], centre[2], len(segments))]
    for a, b in segments:
        lines.append(" ".join("%g" % v for v in (*a, *b)))
    lines.append("test")
    return ("\r\n".join(lines) + "\r\n").encode()


def cube_edges(size=10, at=(0, 0, 0)):
    """The 12 edges of a cube: an oracle written out, not computed by the
    program."""
    x0, y0, z0 = at
    s = size
    corners = [(x0 + dx * s, y0 + dy * s, z0 + dz * s) for dx in (0, 1) for dy in (0, 1) for dz in (0, 1)]
    edges = []
    for i, a in enumerate(corners):
        for b in corners[i + 1:]:
            if sum(1 for u, v in zip(a, b) if u != v) == 1:
                edges.append((a, b))
    assert len(edges) == 12
    return edges


def read_events(conn_res, want, deadline):
    """Reads server-sent events until want events came or the deadline."""
    events = []
    buf = b""
    while len(events) < want and time.monotonic() < deadline:
        chunk = conn_res.read1(4096)
        if not chunk:
            break
        buf += chunk
        while b"\n\n" in buf:
            block, buf = buf.split(b"\n\n", 1)
            for line in block.split(b"\n"):
                if line.startswith(b"data: "):
                    events.append((time.monotonic(), json.loads(line[6:])))
    return events
