#!/usr/bin/env python3
"""Load figures of the class server (not part of the test command).

  bench/class_load.py [--program=build-rel/wireview-class] [--duration=300]
                      [--students=1000] [--lesson=60] [--rounds=5]
                      [--databases=sqlite,postgres] [--parts=lesson,hand-in,load]

Measures, on SQLite and on PostgreSQL (a server of its own in a temporary
folder, started with tests/class/pg-cluster; two server processes on one
database, the students spread over both):
  lesson   40 clients doing a lesson: a K every --k-every seconds, a hand-in
           per task; the time from a K's answer to its event on the
           teacher's stream (p50, p95, max)
  grid     the 40 x 8 grid as JSON after the lesson (median of 20 fetches)
  load     --students simulated students, each reporting every 10 s for
           --duration seconds: p50, p99, max of the answer time, errors
  hand-in  hand-ins per second with 40 senders, against a bare loop of the
           same rows with the same durability, the two in turns (--rounds
           of 4 s each) so that the machine's other load weighs on both
           alike: SQLite, a database with the server's schema copied from
           its file (WAL, synchronous=FULL, foreign keys, one transaction
           a row) beside its data; PostgreSQL, psql inserting one row per
           transaction into a copy of the reports table in the same
           database
Each line ends with the machine's load average.
Use a Release build: the sanitizer build is several times slower.
"""
import argparse
import base64
import http.client
import json
import os
import random
import shutil
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "class"))
from classserver import Client, Server, cube_edges, model_file, psql_query  # noqa: E402

CUBE = model_file(cube_edges())
PARTIAL = model_file(cube_edges()[:10])
TASKS = 8


def pct(values, p):
    if not values:
        return float("nan")
    values = sorted(values)
    return values[min(len(values) - 1, int(round(p / 100 * (len(values) - 1))))]


def load_average():
    return "%.1f %.1f %.1f" % os.getloadavg()


def ms(v):
    return "%.1f ms" % (v * 1000)


def set_up_class(server, students):
    teacher = Client(server)
    teacher.login()
    code = teacher.request("POST", "/api/classes", {"name": "bench"})[2]["code"]
    for t in range(TASKS):
        teacher.request("PUT", "/api/classes/%s/tasks/t%d" % (code, t), CUBE, raw=True)
    clients = []
    for i in range(students):
        c = Client(server)
        status, _ = c.join(code, "s%04d" % i, "1234")
        assert status == 200
        clients.append(c)
    return teacher, code, clients


class EventClock:
    """Reads the teacher's event stream and notes when each report's
    event came."""

    def __init__(self, server, teacher, code):
        self.seen = {}
        self.conn = http.client.HTTPConnection("127.0.0.1", server.port, timeout=600)
        self.conn.request("GET", "/api/classes/%s/events" % code, headers={"Cookie": teacher.cookie})
        self.res = self.conn.getresponse()
        self.thread = threading.Thread(target=self.read, daemon=True)
        self.thread.start()

    def read(self):
        buf = b""
        try:
            while True:
                chunk = self.res.read1(65536)
                if not chunk:
                    return
                buf += chunk
                while b"\n\n" in buf:
                    block, buf = buf.split(b"\n\n", 1)
                    for line in block.split(b"\n"):
                        if line.startswith(b"data: "):
                            e = json.loads(line[6:])
                            self.seen.setdefault((e["student"], e["kind"], e["at"]), time.monotonic())
                            self.seen[(e["student"], "n")] = self.seen.get((e["student"], "n"), 0) + 1
        except (OSError, ValueError, http.client.HTTPException):
            return  # the server ended the stream


def lesson(server, seconds, k_every):
    teacher, code, clients = set_up_class(server, 40)
    clock = EventClock(server, teacher, code)
    time.sleep(0.5)
    sent = []  # (student, monotonic time of the answer)
    lock = threading.Lock()
    stop = time.monotonic() + seconds

    def student(i, c):
        rng = random.Random(i)
        time.sleep(rng.uniform(0, k_every))
        n = 0
        while time.monotonic() < stop:
            task = "t%d" % (n % TASKS)
            status, _, _ = c.report("k%d" % n, task, "check", PARTIAL)
            if status == 200:
                with lock:
                    sent.append(("s%04d" % i, time.monotonic(), n))
            if n % 3 == 2:
                c.report("h%d" % n, task, "hand-in", CUBE)
            n += 1
            time.sleep(k_every)

    threads = [threading.Thread(target=student, args=(i, c)) for i, c in enumerate(clients)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    time.sleep(2.5)
    # Latency per student: the k-th check's event is the k-th check event
    # of that student; matched by order.
    events = {}
    for key, at in clock.seen.items():
        if len(key) == 3 and key[1] == "check":
            events.setdefault(key[0], []).append(at)
    latencies = []
    per_student = {}
    for student, at, n in sent:
        per_student.setdefault(student, []).append(at)
    missing = 0
    for student, answers in per_student.items():
        got = sorted(events.get(student, []))
        answers.sort()
        missing += max(0, len(answers) - len(got))
        for a, e in zip(answers, got):
            latencies.append(max(0.0, e - a))
    grid_times = []
    for _ in range(20):
        start = time.monotonic()
        status, _, g = teacher.request("GET", "/api/classes/%s/grid" % code)
        grid_times.append(time.monotonic() - start)
        assert status == 200 and len(g["cells"]) == 40 * TASKS
    return {"checks": len(sent), "events_missing": missing, "p50": pct(latencies, 50),
            "p95": pct(latencies, 95), "max": max(latencies or [0]), "grid": statistics.median(grid_times)}


# The clients run in several processes: one Python process with a
# thousand threads measures its own interpreter lock, not the server.
PROCESSES = 10


def _load_worker(job):
    """One process's share of the simulated students: (port, token)
    pairs, each reporting every 10 s until the end time."""
    students, seconds, check = job
    times, errors = [], []
    lock = threading.Lock()
    stop = time.monotonic() + seconds

    def student(i, port, token):
        rng = random.Random(token)
        time.sleep(rng.uniform(0, 10))
        n = 0
        body_base = {"task": "t0", "kind": "check" if check else "hand-in",
                     "model": base64.b64encode(PARTIAL if check else CUBE).decode()}
        while time.monotonic() < stop:
            body = dict(body_base, id="l%d" % n, task="t%d" % (n % TASKS))
            start = time.monotonic()
            try:
                conn = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
                conn.request("POST", "/api/reports", body=json.dumps(body),
                             headers={"Authorization": "Bearer " + token, "Content-Type": "application/json"})
                status = conn.getresponse().status
                conn.close()
            except OSError as e:
                status = str(e)
            took = time.monotonic() - start
            with lock:
                times.append(took)
                if status != 200:
                    errors.append(status)
            n += 1
            time.sleep(max(0, 10 - took))

    threads = [threading.Thread(target=student, args=(i, p, t)) for i, (p, t) in enumerate(students)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return times, errors


def _rate_worker(job):
    """Hand-ins as fast as they are answered, from start to stop (the
    monotonic clock is the same in every process): how many."""
    students, start, stop, prefix = job
    done = [0]
    errors = [0]
    lock = threading.Lock()
    model = base64.b64encode(CUBE).decode()
    time.sleep(max(0.0, start - time.monotonic()))

    def sender(port, token):
        n = 0
        while time.monotonic() < stop:
            conn = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
            try:
                conn.request("POST", "/api/reports",
                             body=json.dumps({"id": "%s%d" % (prefix, n), "task": "t0", "kind": "hand-in",
                                              "model": model}),
                             headers={"Authorization": "Bearer " + token, "Content-Type": "application/json"})
                ok = conn.getresponse().status == 200
            except OSError:
                ok = False  # sent again under the same id, as the outbox does
                with lock:
                    errors[0] += 1
                continue
            finally:
                conn.close()
            if ok:
                with lock:
                    done[0] += 1
            n += 1

    threads = [threading.Thread(target=sender, args=st) for st in students]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return done[0], errors[0]


def split(items, parts):
    return [items[i::parts] for i in range(parts) if items[i::parts]]


def load(servers, students, seconds):
    import multiprocessing
    _teacher, _code, clients = set_up_class(servers[0], students)
    pairs = [(servers[i % len(servers)].port, c.token) for i, c in enumerate(clients)]
    with multiprocessing.Pool(PROCESSES) as pool:
        results = pool.map(_load_worker, [(part, seconds, True) for part in split(pairs, PROCESSES)])
    times = [t for r in results for t in r[0]]
    errors = [e for r in results for e in r[1]]
    return {"reports": len(times), "errors": len(errors), "p50": pct(times, 50), "p99": pct(times, 99),
            "max": max(times or [0])}


def hand_in_rate(server, rounds=5, seconds=4, bare=None):
    """Hand-ins per second through the server (40 senders) and, in turns
    with it (the machine's other load changes both alike), the bare loop
    bare(seconds) -> (rows, elapsed). Returns (server rate, bare rate, the
    ratio of each round, refused or reset connections)."""
    import multiprocessing
    _teacher, _code, clients = set_up_class(server, 40)
    pairs = [(server.port, c.token) for c in clients]
    served = [0, 0.0]
    anchored = [0, 0.0]
    ratios = []
    resets = 0
    with multiprocessing.Pool(PROCESSES) as pool:
        for r in range(rounds):
            start = time.monotonic() + 0.5  # the workers have started by then
            stop = start + seconds
            results = pool.map(_rate_worker, [(part, start, stop, "r%d-" % r)
                                              for part in split(pairs, PROCESSES)])
            done = sum(x[0] for x in results)
            resets += sum(x[1] for x in results)
            served[0] += done
            served[1] += seconds  # requests sent before stop, answered
            rows, elapsed = bare(seconds)
            anchored[0] += rows
            anchored[1] += elapsed
            ratios.append((done / seconds) / (rows / elapsed))
    return served[0] / served[1], anchored[0] / anchored[1], ratios, resets


class BareSqlite:
    """The anchor of the hand-in rate: the same rows inserted in a loop,
    one durable transaction each, into a database with the server's own
    schema (its tables, keys and indexes, copied from its file), with the
    server's settings (WAL, synchronous=FULL, foreign keys), in a folder
    beside the server's data (the same file system)."""

    def __init__(self, server):
        source = sqlite3.connect("file:%s?mode=ro" % os.path.join(server.data, "wireview-class.sqlite"), uri=True)
        schema = [sql for (sql,) in source.execute(
            "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite_%' ORDER BY rowid")]
        # One of the hand-ins the server stored: the anchor inserts rows
        # like it, byte for byte but the ids.
        self.row = source.execute(
            "SELECT task, kind, model, matched, missing, extra, correct, level, at_ms, answer FROM reports "
            "WHERE kind = 'hand-in' ORDER BY seq DESC LIMIT 1").fetchone()
        source.close()
        self.folder = tempfile.mkdtemp(prefix="wvbench-bare-", dir=os.path.dirname(server.data))
        self.db = sqlite3.connect(os.path.join(self.folder, "bare.sqlite"), isolation_level=None)
        self.db.execute("PRAGMA journal_mode=WAL")
        self.db.execute("PRAGMA synchronous=FULL")
        self.db.execute("PRAGMA foreign_keys=ON")
        for sql in schema:
            self.db.execute(sql)
        self.db.execute("INSERT INTO classes (code, name, created_ms) VALUES ('BENCH2', 'bench', 0)")
        for i in range(40):
            self.db.execute("INSERT INTO students (class_code, name, pin_hash) VALUES ('BENCH2', ?, 'x')",
                            ("s%04d" % i,))
        self.n = 0

    def __call__(self, seconds):
        rows = 0
        start = time.monotonic()
        stop = start + seconds
        while time.monotonic() < stop:
            self.db.execute("BEGIN IMMEDIATE")
            self.db.execute("INSERT INTO reports (student_id, report_id, task, kind, model, matched, missing, extra, "
                            "correct, level, at_ms, answer) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                            (self.n % 40 + 1, "r%d" % self.n) + tuple(self.row))
            self.db.execute("COMMIT")
            self.n += 1
            rows += 1
        return rows, time.monotonic() - start

    def close(self):
        self.db.close()
        subprocess.run(["rm", "-rf", self.folder])


class BarePostgres:
    """The anchor on PostgreSQL: the same rows inserted by psql, one
    transaction each (the default durability), into a copy of the server's
    reports table (its keys, indexes and the foreign key) in the same
    database."""

    ROWS = 1000

    def __init__(self, conninfo):
        self.conninfo = conninfo
        psql_query(conninfo, "CREATE TABLE bare_reports (LIKE reports INCLUDING ALL); "
                             "ALTER TABLE bare_reports ADD FOREIGN KEY (student_id) REFERENCES students (id)")
        students = psql_query(conninfo, "SELECT id FROM students ORDER BY id LIMIT 40").split()
        row = psql_query(conninfo, "SELECT task, kind, encode(model, 'hex'), matched, missing, extra, correct, "
                                   "level, at_ms, answer FROM reports WHERE kind = 'hand-in' ORDER BY seq DESC "
                                   "LIMIT 1").split("|", 9)
        quote = "'%s'".__mod__
        self.values = ", ".join([quote(row[0]), quote(row[1]), "'\\x%s'" % row[2]] + row[3:9]
                                + [quote(row[9].replace("'", "''"))])
        self.students = students
        self.n = 0
        self.psql = shutil.which("psql") or "/usr/lib/postgresql/15/bin/psql"

    def __call__(self, _seconds):
        lines = []
        for _ in range(self.ROWS):
            lines.append("INSERT INTO bare_reports (student_id, report_id, task, kind, model, matched, missing, "
                         "extra, correct, level, at_ms, answer) VALUES (%s, 'b%d', %s);\n"
                         % (self.students[self.n % len(self.students)], self.n, self.values))
            self.n += 1
        start = time.monotonic()
        subprocess.run([self.psql, "-q", "-v", "ON_ERROR_STOP=1", self.conninfo], input="".join(lines), text=True,
                       check=True, stdout=subprocess.DEVNULL)
        return self.ROWS, time.monotonic() - start

    def close(self):
        psql_query(self.conninfo, "DROP TABLE bare_reports")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", default=os.path.join(HERE, "..", "build-rel", "wireview-class"))
    ap.add_argument("--duration", type=float, default=300)
    ap.add_argument("--students", type=int, default=1000)
    ap.add_argument("--lesson", type=float, default=60)
    ap.add_argument("--k-every", type=float, default=20)
    ap.add_argument("--rounds", type=int, default=5, help="turns of server and bare loop for the hand-in rate")
    ap.add_argument("--databases", default="sqlite,postgres")
    ap.add_argument("--parts", default="lesson,hand-in,load", help="which measurements to make")
    args = ap.parse_args()
    os.environ["WIREVIEW_CLASS"] = os.path.abspath(args.program)
    import classserver
    classserver.PROGRAM = os.environ["WIREVIEW_CLASS"]

    state = tempfile.mktemp(prefix="wvbench-pg-")
    subprocess.run([os.path.join(HERE, "..", "tests", "class", "pg-cluster"), "start", state], check=True)
    os.environ["WV_PG_STATE"] = state
    try:
        for database in args.databases.split(","):
            servers = [Server(database)]
            servers[0].set_password()
            servers[0].start()
            if database == "postgres":
                servers.append(Server("postgres", conninfo=servers[0].conninfo).start())
            parts = args.parts.split(",")
            try:
                if "lesson" in parts:
                    r = lesson(servers[0], args.lesson, args.k_every)
                    print("%-8s lesson: %d checks by 40 students, K to grid p50 %s p95 %s max %s, %d events missing; "
                          "40 x 8 grid %s; load average %s" % (database, r["checks"], ms(r["p50"]), ms(r["p95"]),
                                                                ms(r["max"]), r["events_missing"], ms(r["grid"]),
                                                                load_average()), flush=True)
                if "hand-in" in parts:
                    if "lesson" not in parts:
                        # The anchor copies a stored hand-in: one to copy.
                        _teacher, _code, (student,) = set_up_class(servers[0], 1)
                        student.report("first", "t0", "hand-in", CUBE)
                    anchor = BareSqlite(servers[0]) if database == "sqlite" else BarePostgres(servers[0].conninfo)
                    try:
                        rate, bare, ratios, resets = hand_in_rate(servers[0], rounds=args.rounds, bare=anchor)
                    finally:
                        anchor.close()
                    print("%-8s hand-ins: %.0f/s through the server (40 senders, %d connections refused or reset), "
                          "bare insert loop %.0f/s, in turns: %.2f (rounds %s); load average %s"
                          % (database, rate, resets, bare, rate / bare, " ".join("%.2f" % r for r in ratios),
                             load_average()), flush=True)
                if "load" in parts:
                    r = load(servers, args.students, args.duration)
                    print("%-8s load: %d students on %d process(es) for %.0f s: %d reports, p50 %s p99 %s max %s, "
                          "%d errors; load average %s" % (database, args.students, len(servers), args.duration,
                                                         r["reports"], ms(r["p50"]), ms(r["p99"]), ms(r["max"]),
                                                         r["errors"], load_average()), flush=True)
            finally:
                for s in servers:
                    s.cleanup()
    finally:
        subprocess.run([os.path.join(HERE, "..", "tests", "class", "pg-cluster"), "stop", state])


if __name__ == "__main__":
    main()
