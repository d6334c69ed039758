"""The beeper captured with --wav: the start-up tune and the SPACE tone are
in the file at their pitch and with their lengths, as a listener would
measure them (square waves, 44100 Hz, 16-bit mono)."""
import shutil
import struct
import tempfile
import unittest
from pathlib import Path

from wvtest import run_wireview

TICK_S = 1 / 18.2
RATE = 44100


def read_wav(path):
    data = Path(path).read_bytes()
    assert data[:4] == b'RIFF' and data[8:16] == b'WAVEfmt ', 'not a WAV file'
    fmt, channels, rate, _, _, bits = struct.unpack('<HHIIHH', data[20:36])
    assert data[36:40] == b'data'
    (size,) = struct.unpack('<I', data[40:44])
    samples = struct.unpack(f'<{size // 2}h', data[44:44 + size])
    return (fmt, channels, rate, bits), samples


def soundings(samples, rate=RATE):
    """Stretches of one pitch: (start_s, duration_s, frequency_hz).

    The square wave is cut into half periods (runs of one sign); a silence
    ends a stretch, and so does a change of the half-period length, which
    is how two notes played without a gap are told apart."""
    runs, i, n = [], 0, len(samples)
    while i < n:
        j, sign = i, (samples[i] > 0) - (samples[i] < 0)
        while j < n and (samples[j] > 0) - (samples[j] < 0) == sign:
            j += 1
        runs.append((i, j - i, sign))
        i = j
    found, group = [], []

    def close():
        if group:
            start = group[0][0]
            end = group[-1][0] + group[-1][1]
            # The pitch from the whole half periods inside the stretch.
            inner = group[1:-1] if len(group) > 2 else group
            span = sum(r[1] for r in inner)
            found.append((start / rate, (end - start) / rate,
                          len(inner) / 2 / (span / rate)))
            group.clear()

    for k, run in enumerate(runs):
        if run[2] == 0:
            close()
            continue
        if group:
            lengths = sorted(r[1] for r in group[-9:])
            typical = lengths[len(lengths) // 2]
            # The last half period before a silence may be cut short.
            cut_short = run[1] < typical and (k + 1 == len(runs) or
                                              runs[k + 1][2] == 0)
            # So may the first one, when the wave does not start afresh.
            started_late = len(group) == 1 and group[0][1] < run[1]
            if (abs(run[1] - typical) > max(1.5, 0.15 * typical) and
                    not cut_short and not started_late):
                close()
        group.append(run)
    close()
    return found


def tune_schedule():
    """The start-up tune "T140 o3 mb E8C8E8G8 F+8D8F+8A8 G4D4 ml <G4" as
    (frequency, nominal length in seconds); A4 = 440 Hz, O4 the octave of A4."""
    def freq(octave, semitone_from_a):
        return 440.0 * 2 ** (octave - 4 + semitone_from_a / 12)
    e, c, g, fs, d, a = -5, -9, -2, -3, -7, 0
    eighth, quarter = 60 / 140 / 2, 60 / 140
    notes = [(e, eighth), (c, eighth), (e, eighth), (g, eighth),
             (fs, eighth), (d, eighth), (fs, eighth), (a, eighth),
             (g, quarter), (d, quarter)]
    return [(freq(3, s), length) for s, length in notes] + [(freq(2, g), quarter)]


class WavCapture(unittest.TestCase):
    def capture(self, steps):
        tmp = Path(tempfile.mkdtemp(prefix='wv-wav-'))
        self.addCleanup(shutil.rmtree, tmp, ignore_errors=True)
        wav = tmp / 'beeper.wav'
        r = run_wireview(steps, extra=[f'--wav={wav}'])
        self.addCleanup(shutil.rmtree, r.dumpdir, ignore_errors=True)
        self.assertEqual(r.status, 0, r.stderr)
        self.assertTrue(wav.exists(), 'no WAV file written')
        header, samples = read_wav(wav)
        self.assertEqual(header, (1, 1, RATE, 16))
        return samples

    def test_startup_tune_is_in_the_file(self):
        # Given a run with an empty script, the file holds the tune first:
        # its eleven notes in order, each at its pitch (within 2 %), each
        # starting one nominal length after the one before and sounding for
        # its length (within one tick).
        found = [s for s in soundings(self.capture([])) if s[1] > 0.1]
        expected = tune_schedule()
        self.assertGreaterEqual(len(found), len(expected), found)
        for k, ((f, length), (start, duration, measured)) in enumerate(
                zip(expected, found)):
            with self.subTest(note=k + 1, expected_hz=round(f, 2)):
                self.assertAlmostEqual(measured, f, delta=0.02 * f)
                self.assertAlmostEqual(duration, length, delta=TICK_S)
                if k + 1 < len(expected):
                    next_start = found[k + 1][0]
                    self.assertAlmostEqual(next_start - start, length,
                                           delta=TICK_S)

    def test_space_tone_is_in_the_file(self):
        # Given the tune has died away, SPACE sounds tone(1000, 1): the last
        # sound in the file, after silence, 1000 Hz for one tick.
        samples = self.capture(['wait 10', 'SPACE'])
        found = soundings(samples)
        self.assertTrue(found)
        start, duration, measured = found[-1]
        self.assertAlmostEqual(measured, 1000, delta=20)
        self.assertAlmostEqual(duration, TICK_S, delta=TICK_S)
        before = samples[int((start - 1.0) * RATE):int(start * RATE) - 1]
        self.assertTrue(before and not any(before),
                        'the tone does not follow silence')


if __name__ == '__main__':
    unittest.main()
