"""wireview killed (SIGKILL) at random moments while it saves a model of
1000 segments under several names: afterwards each name is either missing
or holds the complete model, byte for byte as an undisturbed save writes
it, never a part of it. A temporary file the killed save leaves behind is
never listed or loaded as a model, and the next start removes it.

WV_KILL_TRIALS sets the number of kills (default 40); the tally of what
the kills left is printed."""
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

from soak import KEY_ACCEPT, PROBE_FILE, SAVE_TEMPORARY, path_to
from wvtest import WIREVIEW, WireviewTest, model_file

TRIALS = int(os.environ.get('WV_KILL_TRIALS', '40'))
SEED = 4711
BIG = 'GROSS'
# Keys 1..4 of the on-screen keyboard: the names ｱ, ｲ, ｳ, ｴ.
NAMES = ['ｱ', 'ｲ', 'ｳ', 'ｴ']


def big_model():
    """1000 segments with coordinates of many digits."""
    rng = random.Random(1)
    segments = [tuple(round(rng.uniform(-500, 500), 3) for _ in range(6))
                for _ in range(1000)]
    return model_file((12.5, 25.25, 50.125), segments, title='big')


def save_steps():
    steps = []
    for k in range(1, len(NAMES) + 1):
        steps += ['F10'] + ['DOWN'] * (k - 1) + ['RET']
        steps += path_to(k, KEY_ACCEPT) + ['RET']
    return steps


def start(workdir, script, args=()):
    return subprocess.Popen(
        [WIREVIEW, '--headless', f'--script={script}', *args],
        cwd=workdir, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def temporaries(workdir):
    return sorted(n for n in os.listdir(workdir) if SAVE_TEMPORARY.match(n))


class KillDuringSave(WireviewTest):
    def setUp(self):
        self.scratch = Path(tempfile.mkdtemp(prefix='wv-kill-'))
        self.addCleanup(shutil.rmtree, self.scratch, ignore_errors=True)
        self.script = self.scratch / 'script.txt'
        self.script.write_text('\n'.join(save_steps()) + '\n', 'utf-8')
        self.model = big_model()

    def fresh_disk(self, name):
        disk = self.scratch / name
        disk.mkdir()
        (disk / BIG).write_bytes(self.model)
        return disk

    def reference(self):
        """The saved file of an undisturbed run, and how long it takes."""
        disk = self.fresh_disk('reference')
        began = time.monotonic()
        proc = start(disk, self.script, [BIG])
        self.assertEqual(proc.wait(timeout=300), 0)
        took = time.monotonic() - began
        saved = {n: (disk / n).read_bytes() for n in NAMES}
        self.assertEqual(len(set(saved.values())), 1)
        self.assertEqual(sorted(os.listdir(disk)), sorted(NAMES + [BIG]))
        return saved[NAMES[0]], took

    def kill_once(self, disk, rng, took):
        """Start the saves and kill them: at a random moment of the whole
        run, or a random instant after a temporary file appears."""
        proc = start(disk, self.script, [BIG])
        if rng.random() < 0.5:
            time.sleep(rng.uniform(0, took))
        else:
            deadline = time.monotonic() + 60
            while not self.writing(disk) and proc.poll() is None and \
                    time.monotonic() < deadline:
                pass
            time.sleep(rng.choice((0, 0, rng.uniform(0, 0.005))))
        proc.send_signal(signal.SIGKILL)
        proc.wait(timeout=60)

    @staticmethod
    def writing(disk):
        """A save has begun: a temporary file or a new name is there."""
        return any(SAVE_TEMPORARY.match(n) or n in NAMES
                   for n in os.listdir(disk))

    def test_a_kill_never_leaves_a_partial_model(self):
        expected, took = self.reference()
        rng = random.Random(SEED)
        tally = {}
        for trial in range(TRIALS):
            disk = self.fresh_disk(f'trial{trial}')
            self.kill_once(disk, rng, took)
            names = sorted(os.listdir(disk))
            saved = [n for n in NAMES if n in names]
            for name in saved:
                self.assertEqual((disk / name).read_bytes(), expected,
                                 (trial, name, names))
            left = temporaries(disk)
            unknown = set(names) - set(NAMES) - {BIG, PROBE_FILE} - set(left)
            self.assertEqual(unknown, set(), trial)
            outcome = f'{len(saved)} saved'
            if left:
                whole = all((disk / n).read_bytes() == expected for n in left)
                outcome += ', whole temporary left' if whole else \
                    ', partial temporary left'
                self.check_leftover(disk, left, saved)
            if PROBE_FILE in names:
                outcome += ', probe left'
            tally[outcome] = tally.get(outcome, 0) + 1
            shutil.rmtree(disk)
        print(f'\n{TRIALS} kills: ' + '; '.join(
            f'{v} x {k}' for k, v in sorted(tally.items())), file=sys.stderr)

    def check_leftover(self, disk, left, saved):
        """The leftover is not listed, not loaded by its name, and goes at
        the next start; the saved models stay."""
        r = self.run_wv(['dump wait', 'Q', 'F9', 'dump list', 'ESC'],
                        args=[left[0]], workdir=disk, check=False)
        self.assertEqual(r.screen('wait')[0].strip(),
                         f'{left[0].upper()} というファイルはありません。')
        self.assertEqual(r.state('final')['model_name'], '')
        self.assertEqual(sorted(r.state('list')['file_list']),
                         sorted(saved + [BIG]))
        # The start removed the leftover; the probe of the list removed a
        # probe file the kill left.
        self.assertEqual(sorted(os.listdir(disk)), sorted(saved + [BIG]))


if __name__ == '__main__':
    unittest.main()
