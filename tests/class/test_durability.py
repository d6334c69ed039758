#!/usr/bin/env python3
"""Faults: the server killed with SIGKILL during 40 concurrent hand-ins
(20 times, SQLite and PostgreSQL) loses no acknowledged hand-in and stores
none twice; a full disk under --data (a small tmpfs) is refused with a
message, leaves the database sound, and takes the work once there is
room again."""
import os
import random
import sqlite3
import subprocess
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from classserver import Client, Server, cube_edges, model_file, psql_query  # noqa: E402

STUDENTS = 40
ROUNDS = 20
CUBE = model_file(cube_edges())


def big_model(seed):
    """1000 segments: about 60 KB as a file."""
    return model_file([((seed + i, 0, 0), (seed + i, 1000.125, 1)) for i in range(1000)])


def setup_class(server):
    teacher = Client(server)
    assert teacher.login()[0] == 200
    code = teacher.request("POST", "/api/classes", {"name": "kill"})[2]["code"]
    status, _, _ = teacher.request("PUT", "/api/classes/%s/tasks/cube" % code, CUBE, raw=True)
    assert status == 201
    students = []
    for i in range(STUDENTS):
        c = Client(server)
        assert c.join(code, "s%02d" % i, "1234")[0] == 200
        students.append(c)
    return code, students


def stored_ids(server):
    sql = ("SELECT s.name || '/' || r.report_id FROM reports r JOIN students s ON s.id = r.student_id")
    if server.database == "postgres":
        out = psql_query(server.conninfo, sql)
        return out.split("\n") if out else []
    db = sqlite3.connect(os.path.join(server.data, "wireview-class.sqlite"))
    try:
        return [r[0] for r in db.execute(sql)]
    finally:
        db.close()


def integrity(server):
    db = sqlite3.connect(os.path.join(server.data, "wireview-class.sqlite"))
    try:
        return db.execute("PRAGMA integrity_check").fetchone()[0]
    finally:
        db.close()


class KillCases:
    database = None

    def test_kill_during_concurrent_hand_ins(self):
        server = Server(self.database)
        try:
            self.assertEqual(server.set_password().returncode, 0)
            server.start()
            _code, students = setup_class(server)
            acknowledged = []
            lock = threading.Lock()
            rng = random.Random(25)
            for rnd in range(ROUNDS):
                if rnd:
                    server.start()
                for s in students:
                    s.server = server

                def hand_in(s, name):
                    k = 0
                    while True:
                        rid = "r%02d-%d" % (rnd, k)
                        try:
                            status, _, answer = s.report(rid, "cube", "hand-in", CUBE)
                        except OSError:
                            return
                        if status == 200:
                            with lock:
                                acknowledged.append("%s/%s" % (name, rid))
                        k += 1

                threads = [threading.Thread(target=hand_in, args=(s, "s%02d" % i)) for i, s in enumerate(students)]
                for t in threads:
                    t.start()
                time.sleep(rng.uniform(0.3, 1.0))
                server.kill()
                for t in threads:
                    t.join(timeout=60)
            server.start()
            ids = stored_ids(server)
            self.assertEqual(len(ids), len(set(ids)), "a hand-in stored twice")
            missing = set(acknowledged) - set(ids)
            self.assertEqual(missing, set(), "acknowledged hand-ins lost")
            self.assertGreater(len(acknowledged), ROUNDS)
            if self.database == "sqlite":
                server.stop()
                self.assertEqual(integrity(server), "ok")
        finally:
            server.cleanup()


class SqliteKill(KillCases, unittest.TestCase):
    database = "sqlite"


class PostgresKill(KillCases, unittest.TestCase):
    database = "postgres"


def can_mount():
    return os.geteuid() == 0


@unittest.skipUnless(can_mount(), "mounting a tmpfs needs root (tools/test.sh as root, or see docs/class-api.md)")
class FullDisk(unittest.TestCase):
    def test_full_disk_is_refused_and_the_database_stays_sound(self):
        server = Server("sqlite")
        mounted = False
        try:
            subprocess.run(["mount", "-t", "tmpfs", "-o", "size=768k", "tmpfs", server.data], check=True)
            mounted = True
            self.assertEqual(server.set_password().returncode, 0)
            server.start()
            teacher = Client(server)
            teacher.login()
            code = teacher.request("POST", "/api/classes", {"name": "full"})[2]["code"]
            big = big_model(0)
            teacher.request("PUT", "/api/classes/%s/tasks/big" % code, big, raw=True)
            s = Client(server)
            self.assertEqual(s.join(code, "s", "1234")[0], 200)
            acknowledged, refusal = [], None
            for k in range(100):
                status, _, answer = s.report("h%d" % k, "big", "hand-in", big_model(k))
                if status == 200:
                    acknowledged.append("s/h%d" % k)
                    continue
                refusal = (k, status, answer)
                break
            self.assertIsNotNone(refusal, "the disk never filled")
            k, status, answer = refusal
            self.assertEqual(status, 503)
            self.assertIn("disk", answer["error"])
            # The server lives on and answers what needs no room.
            self.assertEqual(teacher.request("GET", "/api/classes/%s/grid" % code)[0], 200)
            server.stop()
            self.assertEqual(integrity(server), "ok")
            self.assertEqual(set(stored_ids(server)), set(acknowledged))
            # Room again: the refused hand-in, sent again, is taken once.
            subprocess.run(["mount", "-o", "remount,size=16m", server.data], check=True)
            server.start()
            self.assertEqual(s.report("h%d" % k, "big", "hand-in", big_model(k))[0], 200)
            self.assertEqual(s.report("h%d" % k, "big", "hand-in", big_model(k))[0], 200)
            server.stop()
            self.assertEqual(sorted(stored_ids(server)), sorted(acknowledged + ["s/h%d" % k]))
            self.assertEqual(integrity(server), "ok")
        finally:
            server.stop()
            if mounted:
                subprocess.run(["umount", server.data])
            server.cleanup()


if __name__ == "__main__":
    unittest.main(verbosity=2)
