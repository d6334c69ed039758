"""Random key soak of wireview: long random key sequences (fixed seeds) run
headless with a dump after every key, and the rules of the program's state
checked on every dump.

    figures = soak(seed=1, keys=300)
    figures.keys, figures.runs, figures.failures, figures.seen

The keys are every key a script can press (function keys, cursor keys,
STOP, RETURN, BS, ESC, SPACE, letters, digits, kana, any code, each also
with SHIFT), mixed with whole visits of the file screens (load, save with a
composed name, delete) and with disk faults during them. Runs share one
scratch directory, so later runs list, load and delete what earlier ones
saved. A run that quits (STOP, SHIFT+ESC) is followed by a new one.
Standard library only.
"""
import json
import math
import os
import random
import re
import shutil
import subprocess
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
WIREVIEW = os.environ.get('WIREVIEW', str(ROOT / 'build' / 'wireview'))

TITLE = 'ワイヤーフレーム立体モデラー  wireview  Version 2.1A'
BLANK_MODEL = '白紙'
PROBE_FILE = 'ﾀﾞﾐｰ.dat'
SAVE_TEMPORARY = re.compile(r'^\.wvsave-')
NO_DISK_TEXT = 'フロッピーディスクが入っていません'
# The messages of the other faults the script sets.
FAULT_TEXTS = {'protect': 'ディスクかファイルが保護されています',
               'full': 'ディスクがいっぱいです'}
NO_PLANE_TEXT = 'どの平面でもない'
SANITIZER = re.compile(r'AddressSanitizer|LeakSanitizer|runtime error:|'
                       r'UndefinedBehaviorSanitizer')

# Command lines of the runs: sizes that do and do not divide the work
# cube, features taken away.
SWITCHES = [[], [], ['/U10'], ['/S110'], ['/U15'], ['/U25', '/S120'],
            ['/R'], ['/V', '/T'], ['/O1'], ['/U40', '/S200'], ['/F1', '/D'],
            ['/S5'], ['/U2.5', '/S10'], ['/U200', '/S1000'], ['/O5'],
            ['/F8']]

FAULTS = {'out': ('disk out', 'disk in', 71),
          'protect': ('disk protect', 'disk unprotect', 70),
          'full': ('disk full', 'disk free', 61)}
FAULT_STEPS = {v[0]: k for k, v in FAULTS.items()}
CLEAR_STEPS = {v[1]: k for k, v in FAULTS.items()}

KANA = {'ｻ': 187, 'ﾝ': 221, 'ﾂ': 194, 'ｯ': 175, 'ﾗ': 215, 'ｽ': 189,
        'ｱ': 177, 'ｶ': 182, 'ﾞ': 222}
AXIS_CODES = {88: 1, 120: 1, 187: 1, 89: 2, 121: 2, 221: 2,
              90: 3, 122: 3, 194: 3, 175: 3}
ORIGIN_CODES = {79, 111, 215}
ARC_CODES = {82, 114, 189}
TRAP_KEYS = {f'F{i}' for i in range(1, 11)} | {'UP', 'DOWN', 'LEFT', 'RIGHT',
                                                'STOP'}
NAMED_CODES = {'RET': 13, 'BS': 8, 'ESC': 27, 'SPACE': 32}

# Single keys and their weights. STOP and SHIFT+ESC end the run. The keys
# that open a modal screen (f･7, f･9, f10, SHIFT+f10) come in visits below,
# which leave the screen again, so most keys reach the main view.
KEY_WEIGHTS = (
    [(f'F{i}', 2.5) for i in range(1, 7)] + [('F8', 4)] +
    [(f'S-F{i}', 0.3) for i in range(1, 7)] + [('S-F8', 1)] +
    [(k, 3) for k in ('UP', 'DOWN', 'LEFT', 'RIGHT')] +
    [('S-' + k, 0.3) for k in ('UP', 'DOWN', 'LEFT', 'RIGHT')] +
    [('RET', 6), ('S-RET', 1.5), ('BS', 3), ('S-BS', 0.3), ('SPACE', 0.6),
     ('S-SPACE', 0.1), ('ESC', 4), ('S-ESC', 0.05), ('STOP', 0.05),
     ('S-STOP', 0.02)] +
    [(k, 5) for k in 'XYZ'] + [('S-' + k, 4) for k in 'XYZ'] +
    [(k, 1) for k in 'xyz'] + [(k, 0.5) for k in 'ｻﾝﾂｯ'] +
    [('S-' + k, 0.3) for k in 'ｻﾝﾂ'] +
    [('O', 1.5), ('o', 0.3), ('ﾗ', 0.3), ('R', 3), ('r', 0.5), ('ｽ', 0.3),
     ('S-O', 0.2), ('S-R', 0.2)] +
    [(k, 0.2) for k in 'AQNWyn0123456789'] + [(k, 0.2) for k in 'ｱｶﾞ'] +
    [('CODE', 0.5), ('wait 1', 0.1), ('wait 4', 0.1)])
MACRO_WEIGHTS = [('save', 1.5), ('load', 1.0), ('delete', 0.8),
                 ('fault', 1.5), ('third', 0.8), ('repeat', 2.0),
                 ('arc', 1.5), ('polyline', 1.5)]
# Keys held down: a run of the same key reaches the limits (zoom, the work
# cube, a full turn, the arc legs' room).
REPEATED = ['F1', 'F2', 'X', 'Y', 'Z', 'S-X', 'S-Y', 'S-Z', 'RIGHT', 'UP',
            'LEFT', 'DOWN', 'RET', 'BS']

KEY_COUNT = 60
KEY_TAKE_BACK = 59
KEY_ACCEPT = 60


MENU = [('enable_zoom_in', 3, 1, 'f･1 拡大  '),
        ('enable_zoom_out', 5, 1, 'f･2 縮小  '),
        ('enable_front', 8, 1, 'f･3 正面  '),
        ('enable_plan', 10, 1, 'f･4 平面  '),
        ('enable_right', 12, 1, 'f･5 右側面'),
        ('enable_iso', 3, 71, 'f･6 等角図'),
        ('enable_third_angle', 5, 71, 'f･7 三角法'),
        ('enable_drawing', 8, 71, 'f･8 作図  '),
        ('enable_load', 11, 71, 'f･9 呼出  '),
        ('enable_save', 13, 71, 'f10 保存  ')]


def key_move(sel, key):
    """The highlight move of the save screen's on-screen keyboard."""
    if key == 'DOWN':
        return 1 if sel == KEY_COUNT else sel + 1
    if key == 'UP':
        return KEY_COUNT if sel == 1 else sel - 1
    if key == 'RIGHT':
        return sel + 5 - (KEY_COUNT if sel + 5 > KEY_COUNT else 0)
    return sel - 5 + (KEY_COUNT if sel - 5 <= 0 else 0)


def path_to(sel, target):
    """The shortest run of cursor keys from key sel to key target."""
    paths, todo = {sel: []}, [sel]
    while todo:
        at = todo.pop(0)
        if at == target:
            return paths[at]
        for key in ('UP', 'DOWN', 'LEFT', 'RIGHT'):
            nxt = key_move(at, key)
            if nxt not in paths:
                paths[nxt] = paths[at] + [key]
                todo.append(nxt)
    return []


def pick(rng, weighted):
    total = sum(w for _, w in weighted)
    x = rng.random() * total
    for item, w in weighted:
        x -= w
        if x < 0:
            return item
    return weighted[-1][0]


def single_key(rng):
    key = pick(rng, KEY_WEIGHTS)
    if key == 'CODE':
        return f'CODE {rng.randrange(256)}'
    return key


def moves(rng, most):
    return [rng.choice(('UP', 'DOWN', 'LEFT', 'RIGHT'))
            for _ in range(rng.randint(0, most))]


def with_stray_keys(rng, steps):
    """A visit with up to two random keys somewhere after its first key."""
    steps = list(steps)
    for _ in range(rng.choice((0, 0, 1, 2))):
        steps.insert(rng.randint(1, len(steps)), single_key(rng))
    return steps


def save_visit(rng, fault_step=None):
    """f10, a composed name of 1..9 presses, then OK (sometimes ESC)."""
    steps, sel = ['F10'], 1
    for _ in range(rng.randint(1, 9)):
        for key in moves(rng, 3):
            steps.append(key)
            sel = key_move(sel, key)
        if rng.random() < 0.1:
            steps += path_to(sel, KEY_TAKE_BACK)
            sel = KEY_TAKE_BACK
        steps.append('RET')
    if fault_step:
        steps.append(fault_step)
    if rng.random() < 0.1:
        return steps + ['ESC']
    return steps + path_to(sel, KEY_ACCEPT) + ['RET']


def load_visit(rng, fault_step=None):
    steps = ['F9'] + moves(rng, 6)
    if fault_step:
        steps.append(fault_step)
    return steps + ['ESC' if rng.random() < 0.15 else 'RET']


def delete_visit(rng, fault_step=None):
    steps = ['S-F10']
    for _ in range(rng.randint(1, 2)):
        steps += moves(rng, 4) + ['RET']
        if fault_step:
            steps.append(fault_step)
            fault_step = None
        steps.append(rng.choice(('Y', 'y', 'N', 'ﾝ', 'RET', 'Y')))
    return steps + ['ESC']


def fault_visit(rng):
    """A disk fault set before a file screen (its probe fails) or inside
    one (the read, write or delete fails), and taken back afterwards."""
    fault, clear, _ = FAULTS[rng.choice(sorted(FAULTS))]
    visit = rng.choice((save_visit, load_visit, delete_visit))
    if rng.random() < 0.5:
        steps = [fault] + visit(rng)
    else:
        steps = visit(rng, fault)
    return steps + [rng.choice(('Q', 'ESC', 'RET')), clear]


def third_angle_visit(rng):
    return [rng.choice(('F7', 'F7', 'S-F7'))] + [
        single_key(rng) for _ in range(rng.randint(0, 3))] + ['ESC']


def arc_entry(rng):
    """R, a first leg of one to three steps, a second leg on another axis
    (sometimes with SHIFT), then RETURN or a stray key."""
    first, second = rng.sample('XYZ', 2)
    sign = lambda: 'S-' if rng.random() < 0.4 else ''  # noqa: E731
    steps = ['R'] + [sign() + first] * rng.randint(1, 3)
    steps += [sign() + second] * rng.randint(1, 2)
    return steps + [rng.choice(('RET', 'RET', 'RET', single_key(rng)))]


def polyline(rng):
    """Segments joined end to end: RETURN, a step or two, RETURN, ..."""
    steps = ['RET']
    for _ in range(rng.randint(2, 6)):
        steps += [rng.choice(('X', 'Y', 'Z', 'S-X', 'S-Y', 'S-Z'))
                  for _ in range(rng.randint(1, 2))] + ['RET', 'RET']
    return steps[:-1]


def repeat_visit(rng):
    return [rng.choice(REPEATED)] * rng.randint(3, 30)


def generate(rng, count):
    """At least `count` key steps (disk and wait steps between them)."""
    steps, keys = [], 0
    while keys < count:
        if rng.random() < 0.05:
            kind = pick(rng, MACRO_WEIGHTS)
            block = {'save': save_visit, 'load': load_visit,
                     'delete': delete_visit, 'fault': fault_visit,
                     'third': third_angle_visit, 'arc': arc_entry,
                     'polyline': polyline,
                     'repeat': repeat_visit}[kind](rng)
            if kind in ('save', 'load', 'delete', 'third'):
                block = with_stray_keys(rng, block)
        else:
            block = [single_key(rng)]
        steps += block
        keys += sum(1 for s in block if is_key(s))
    return steps


def is_key(step):
    return not (step.startswith('disk ') or step.startswith('wait '))


class Key:
    """What a key step presses: a trapped key by name or a character code,
    and whether SHIFT is held."""

    def __init__(self, step):
        self.step = step
        self.shift = step.startswith('S-')
        body = step[2:] if self.shift else step
        self.name = body if body in TRAP_KEYS else None
        if body in NAMED_CODES:
            self.code = NAMED_CODES[body]
        elif body.startswith('CODE '):
            self.code = int(body[5:])
        elif self.name is None and len(body) == 1:
            self.code = KANA.get(body, ord(body) if ord(body) < 128 else None)
        else:
            self.code = None

    def changes_model(self):
        return self.code in (8, 13)

    def moves_cursor(self):
        return self.code in (8, 13) or self.code in AXIS_CODES or \
            self.code in ORIGIN_CODES or self.code in ARC_CODES

    def turns_view(self):
        return self.name in ('UP', 'DOWN', 'LEFT', 'RIGHT', 'F3', 'F4', 'F5',
                             'F6', 'F7')

    def zooms(self):
        return self.name in ('F1', 'F2', 'F7') or self.code == 13

    def quits(self):
        return self.name == 'STOP' or (self.shift and self.code == 27)


def near(a, b, tol=1e-3):
    return abs(a - b) <= tol * max(1.0, abs(a), abs(b))


def whole_steps(value, unit):
    q = value / unit
    return near(q, round(q))


def text_cells(screen, row, column, length):
    """The text of `length` cells from (row, column), both from 1."""
    out, cell = '', 1
    for ch in screen[row - 1]:
        width = len(ch.encode('cp932', errors='replace'))
        if column <= cell < column + length:
            out += ch
        cell += width
    return out


def main_screen_shown(screen):
    return 'SPACE  回転' in screen[24]


def capture_shown(screen):
    """The third-angle display between its captures (the view is turned
    and the model may be scaled for it)."""
    label = text_cells(screen, 23, 59, 8)
    return (label in (' 正面図 ', ' 平面図 ', '右側面図') and
            'f･' not in screen[2] + screen[4] and not main_screen_shown(screen))


def model_of(state):
    return state['segment_count'], state['points']


def half_maxima(points):
    top = [0.0, 0.0, 0.0]
    for p in points[1:]:
        for k in range(3):
            top[k] = max(top[k], p[k])
    return [t / 2 for t in top]


class RunChecker:
    """The rules every dump of one run must keep. Failures are collected
    as text: the key index, the key and what broke."""

    def __init__(self, tune, saved=None):
        self.tune = tune
        # What each save of the soak wrote, by name: loading the name must
        # give the same model back.
        self.saved = {} if saved is None else saved
        self.previous_kind = None
        self.failures = []
        self.reference = None   # last dump outside the third-angle captures
        self.keys_since = []    # keys since the reference
        self.seen = [set(), set(), set()]     # coordinates of model points
        self.residues = [[], [], []]          # the same modulo the unit
        self.counts = {}
        self.tones_seen = None  # tones up to the end of the start-up tune

    def fail(self, index, key, text):
        self.failures.append(f'key {index} ({key.step}): {text}')

    def count(self, what):
        self.counts[what] = self.counts.get(what, 0) + 1

    def remember_points(self, state):
        """Where the cursor may go besides the grid of the cube: the model's
        points (a cut goes to the new last end) and the end points of arcs
        (a finished arc, or one refused by a full model, leaves the cursor
        there, and the following leg may have left the cube)."""
        unit = state['grid_unit']
        extra = [[0, 0, 0], [state['work_size']] * 3]
        if state['arc_stage'] == 2:
            extra.append(state['markers'][5])
        for p in state['points'][1:] + extra:
            for k in range(3):
                c = round(p[k], 3)
                if c not in self.seen[k]:
                    self.seen[k].add(c)
                    self.residues[k].append(math.fmod(p[k], unit) % unit)

    def on_grid(self, k, value, unit):
        r = math.fmod(value, unit) % unit
        return any(abs(r - x) < 1e-3 or abs(r - x) > unit - 1e-3
                   for x in self.residues[k])

    def started(self, state):
        """Whether the start-up has played its tune: dumps taken while it
        still waits after a missing model file show the state before the
        model is read."""
        if self.tones_seen is not None:
            return True
        tones, n = state['tones'], len(self.tune)
        for i in range(len(tones) - n + 1):
            if tones[i:i + n] == self.tune:
                self.tones_seen = i + n
                return True
        return False

    def check(self, index, key, faults, state, screen):
        fail = lambda text: self.fail(index, key, text)  # noqa: E731
        s = state
        if not self.started(s):
            self.count('start-up wait')
            return
        self.remember_points(s)
        in_capture = capture_shown(screen)
        self.check_numbers(s, in_capture, fail)
        self.check_editor(s, fail)
        self.check_cursor(s, fail)
        self.check_screen(s, screen, faults, in_capture, fail)
        restarted = self.check_restart(index, key, faults, s, fail)
        self.check_round_trip(key, s, screen_kind(screen, in_capture),
                              restarted, fail)
        self.keys_since.append(key)
        if not in_capture:
            if self.reference is not None:
                self.check_changes(self.reference, s, self.keys_since, fail)
            self.reference, self.keys_since = s, []
        self.tally(s, screen, in_capture)

    def check_numbers(self, s, in_capture, fail):
        for name in ('yaw', 'pitch', 'labelled_yaw', 'labelled_pitch',
                     'target_yaw', 'target_pitch'):
            v = s[name]
            if not (0 <= v <= 355 and v % 5 == 0):
                fail(f'{name} = {v}')
        if s['spin_step'] != 5 or s['spin_direction'] not in (0, 1, 2, 3, 4):
            fail(f'spin {s["spin_step"]} {s["spin_direction"]}')
        # f･1 enlarges only up to 10, f･2 reduces only down to 0.1, so one
        # step beyond is the most; the start-up and load limits lie inside.
        if not (0.1 * 0.9 - 1e-6 <= s['zoom'] <= 10 * 1.1 + 1e-5):
            fail(f'zoom = {s["zoom"]}')
        n = s['segment_count']
        if not (n == int(n) and 0 <= n <= 1000):
            fail(f'segment_count = {n}')
        elif len(s['points']) != 2 * int(n) + 1:
            fail(f'{len(s["points"])} points for {n} segments')
        elif not in_capture:
            # Every edit re-centres the model; files hold the same centre.
            centre = half_maxima(s['points'])
            if any(not near(a, b) for a, b in zip(s['points'][0], centre)):
                fail(f'centre {s["points"][0]} is not {centre}')
        for name in s['file_list']:
            if not name or '.' in name:
                fail(f'file list holds {name!r}')

    def check_editor(self, s, fail):
        flags = ('drawing_mode', 'cursor_phase', 'arc_mode', 'axes_shown',
                 'guides_shown')
        for name in flags:
            if s[name] not in (0, 1):
                fail(f'{name} = {s[name]}')
        if s['move_sign'] not in (-1, 1):
            fail(f'move_sign = {s["move_sign"]}')
        if s['drawing_mode'] == 0 and (s['cursor_phase'] or s['arc_mode']):
            fail('editor off with a start point or an arc')
        # The script never holds SHIFT into the axes flip of f･8.
        if s['axes_shown'] != s['drawing_mode']:
            fail(f'axes {s["axes_shown"]} with editor {s["drawing_mode"]}')
        legs = ('arc_stage', 'first_axis', 'second_axis', 'locked_axis',
                'first_leg', 'second_leg')
        if s['arc_mode'] == 0:
            if any(s[n] != 0 for n in legs):
                fail('arc state left without arc mode: ' +
                     ' '.join(f'{n}={s[n]}' for n in legs))
            return
        if s['arcs_enabled'] != 1:
            fail('arc mode with arcs taken away')
        if s['cursor_phase'] != 1 or s['arc_stage'] not in (1, 2):
            fail(f'arc mode in phase {s["cursor_phase"]} stage '
                 f'{s["arc_stage"]}')
            return
        a, e = s['markers'][4], s['markers'][5]
        j, sa = int(s['first_axis']), int(s['second_axis'])
        fl, sl, unit = s['first_leg'], s['second_leg'], s['grid_unit']
        want = list(a)
        if s['arc_stage'] == 1:
            if sa or s['locked_axis'] or sl:
                fail('second leg in stage 1')
            if (j == 0) != (fl == 0) or j not in (0, 1, 2, 3):
                fail(f'first axis {j} with leg {fl}')
            if j:
                want[j - 1] += fl
        else:
            if sorted((j, sa, int(s['locked_axis']))) != [1, 2, 3]:
                fail(f'axes {j} {sa} {s["locked_axis"]} in stage 2')
                return
            if not (near(abs(fl), abs(sl)) and abs(fl) > 0):
                fail(f'legs {fl} and {sl}')
            want[j - 1] += fl
            want[sa - 1] += sl
        if not whole_steps(fl, unit) or not whole_steps(sl, unit):
            fail(f'legs {fl} {sl} not whole steps of {unit}')
        if any(not near(x, y) for x, y in zip(want, e)):
            fail(f'end point {e} is not start {a} moved by the legs')

    def check_cursor(self, s, fail):
        if s['drawing_mode'] != 1:
            return
        size, unit = s['work_size'], s['grid_unit']
        a, e = s['markers'][4], s['markers'][5]
        points = [a] if s['cursor_phase'] == 0 else [a, e]
        followers = ()
        if s['arc_stage'] == 2:
            followers = (int(s['first_axis']), int(s['second_axis']))
        for which, p in zip(('cursor', 'end point'), points):
            for k in range(3):
                c = p[k]
                inside = -1e-4 <= c <= size + 1e-4
                # Outside the cube only where a stored point or the end of
                # an arc is (the following leg of an arc may leave the
                # cube), for the end point where the start point is, or on
                # the following leg of an arc itself.
                if not inside and round(c, 3) not in self.seen[k] and \
                        not (which == 'end point' and near(c, a[k])) and \
                        (k + 1) not in followers:
                    fail(f'{which} {p} outside the work cube {size}')
                elif not inside:
                    self.count('outside the cube')
                if not self.on_grid(k, c, unit):
                    fail(f'{which} {p} off the grid of {unit}')

    def check_screen(self, s, screen, faults, in_capture, fail):
        text = '\n'.join(screen)
        if NO_DISK_TEXT in text and 'out' not in faults:
            fail('no-disk message without the disk taken out')
        for fault, fault_text in FAULT_TEXTS.items():
            if fault_text in text and fault not in faults:
                fail(f'message {fault_text!r} without the fault {fault}')
        if NO_PLANE_TEXT in text:
            fail('an arc on no plane')
        if not main_screen_shown(screen):
            return
        if s['instant_turn'] != 0:
            fail(f'instant_turn = {s["instant_turn"]}')
        if s['click_on'] != 0:
            fail(f'click_on = {s["click_on"]} while idle')
        header = text_cells(screen, 1, 71, 10).rstrip()
        if not (s['model_name'] + ' ' * 10).startswith(header) or \
                (s['model_name'] and not header):
            fail(f'header shows {header!r} for {s["model_name"]!r}')
        if s['spin_direction'] == 0:
            for flag, row, column, label in MENU:
                if s[flag] == 1 and text_cells(screen, row, column,
                                               10) != label:
                    fail(f'menu label {label!r} missing')
        readout = [text_cells(screen, row, 15, 13) for row in (3, 4, 5, 7)]
        if s['drawing_mode'] != 1:
            if any(r.strip() for r in readout):
                fail(f'read-out {readout} with the editor off')
            return
        p = s['markers'][4 if s['cursor_phase'] == 0 else 5]
        for row, label, value in zip(readout, 'XYZ', p):
            m = re.match(label + r'=\s?(-?\d+) mm', row)
            if not m or int(m.group(1)) != math.floor(value):
                fail(f'read-out {row!r} for {label} = {value}')
        if s['arc_mode'] == 1:
            m = re.match(r'R =\s?(-?\d+) mm', readout[3])
            if not m or int(m.group(1)) != math.floor(s['first_leg']):
                fail(f'read-out {readout[3]!r} for the leg {s["first_leg"]}')

    def check_restart(self, index, key, faults, s, fail):
        """A restart (the start-up tune again) is a run-time error: only
        the faults set by the script may cause one."""
        tones = s['tones']
        new = tones[self.tones_seen:]
        self.tones_seen = len(tones)
        n = len(self.tune)
        restarts = sum(1 for i in range(len(new) - n + 1)
                       if new[i:i + n] == self.tune)
        if not restarts:
            return False
        self.count('restarts')
        allowed = {FAULTS[f][2] for f in faults}
        # The third-angle display of a model lying wholly at or below 0.
        if key.name == 'F7' and self.reference and \
                self.reference['model_extent'] == 0:
            allowed.add(11)
        if s['error_code'] not in allowed:
            fail(f'run-time error {s["error_code"]} with faults '
                 f'{sorted(faults)}')
        return True

    def check_round_trip(self, key, s, kind, restarted, fail):
        """A model saved under a name comes back the same when that name is
        loaded (from the list or at the start of a run)."""
        before, self.previous_kind = self.previous_kind, kind
        name = s['model_name']
        if restarted or kind != 'main screen' or not name:
            return
        model = model_of(s)
        if before == 'save screen' and key.code == 13:
            self.saved[name] = model
            self.count('saves checked')
        elif (before == 'file list' and key.code == 13) or before is None:
            if name in self.saved:
                self.count('loads checked')
                if self.saved[name] != model:
                    fail(f'{name} loaded is not the model saved')

    def check_changes(self, before, after, keys, fail):
        """What may change only with which keys."""
        if model_of(before) != model_of(after) and \
                not any(k.changes_model() for k in keys):
            fail('model changed')
        if before['markers'][4:6] != after['markers'][4:6] and \
                not any(k.moves_cursor() for k in keys):
            fail(f'cursor moved {before["markers"][4:6]} -> '
                 f'{after["markers"][4:6]}')
        spinning = before['spin_direction'] or after['spin_direction']
        if (before['yaw'], before['pitch']) != (after['yaw'],
                                                after['pitch']) and \
                not spinning and not any(k.turns_view() for k in keys):
            fail('view turned')
        if before['zoom'] != after['zoom'] and \
                not any(k.zooms() for k in keys):
            fail(f'zoom {before["zoom"]} -> {after["zoom"]}')
        if before['guides_shown'] != after['guides_shown'] and \
                not any(k.name == 'F8' and k.shift for k in keys):
            fail('guides switched')
        if before['drawing_mode'] != after['drawing_mode'] and \
                not any(k.name == 'F8' and not k.shift for k in keys):
            fail('editor switched')

    def tally(self, s, screen, in_capture):
        self.count(screen_kind(screen, in_capture))
        if s['drawing_mode']:
            self.count('editor on')
        if s['arc_stage'] == 2:
            self.count('arc with two legs')
        if s['spin_direction']:
            self.count('spinning')
        if s['segment_count'] >= 990:
            self.count('model of 990 segments or more')
        if s['segment_count'] == 1000:
            self.count('full model')


def screen_kind(screen, in_capture):
    text = '\n'.join(screen)
    if NO_DISK_TEXT in text:
        return 'no-disk message'
    if any(t in text for t in FAULT_TEXTS.values()):
        return 'disk message'
    if in_capture or text_cells(screen, 23, 59, 8) == '第三角法':
        return 'third-angle display'
    if main_screen_shown(screen):
        return 'main screen'
    if 'ＯＫ' in text:
        return 'save screen'
    return 'file list'


def model_file_is_complete(data):
    """A model file as the program writes it: the header, as many records
    of six numbers as it announces (an empty model has one of zeros), the
    title line, CR LF line ends."""
    if not data.endswith(b'\r\n'):
        return False
    lines = data[:-2].split(b'\r\n')
    try:
        header = [float(x) for x in lines[0].split()]
        count = int(header[3])
        if len(header) != 4 or count != header[3]:
            return False
        records = max(count, 1)
        for line in lines[1:1 + records]:
            if len([float(x) for x in line.split()]) != 6:
                return False
    except (ValueError, IndexError):
        return False
    return (len(lines) == records + 2 and
            lines[-1].decode('cp932', 'replace') == TITLE)


def check_directory(workdir):
    """No probe or temporary file, and every model file whole."""
    problems = []
    for path in sorted(Path(workdir).iterdir()):
        name = path.name
        if name == PROBE_FILE or SAVE_TEMPORARY.match(name):
            problems.append(f'file {name!r} left behind')
        elif name != BLANK_MODEL and '.' not in name and \
                not model_file_is_complete(path.read_bytes()):
            problems.append(f'model file {name!r} is not complete')
    return problems


class Figures:
    def __init__(self):
        self.keys = 0
        self.runs = 0
        self.failures = []
        self.seen = {}

    def add(self, other):
        self.keys += other.keys
        self.runs += other.runs
        self.failures += other.failures
        for k, v in other.seen.items():
            self.seen[k] = self.seen.get(k, 0) + v


_tunes = {}


def start_up_tune(binary):
    """The notes of the start-up tune, as the state lists them: the first
    sounds of a run without keys."""
    if binary not in _tunes:
        tmp = Path(tempfile.mkdtemp(prefix='wv-soak-tune-'))
        try:
            (tmp / 'script.txt').write_text('dump tune\n', 'utf-8')
            subprocess.run([binary, '--headless',
                            f'--script={tmp / "script.txt"}',
                            f'--dump={tmp}'], cwd=tmp, check=True,
                           capture_output=True, timeout=120)
            tones = json.loads((tmp / 'tune.state.json').read_text('utf-8'))
            # Every note the tune string names, then the zoom-in clicks.
            _tunes[binary] = tones['tones'][:11]
        finally:
            shutil.rmtree(tmp, ignore_errors=True)
    return _tunes[binary]


def run_once(steps, args, workdir, binary, timeout):
    """One run of wireview with a dump after every key. Returns the
    process result, the dump directory and the key steps."""
    script_lines, keys = [], []
    for step in steps:
        script_lines.append(step)
        if is_key(step):
            script_lines.append(f'dump k{len(keys):05d}')
            keys.append(step)
    tmp = Path(tempfile.mkdtemp(prefix='wv-soak-'))
    (tmp / 'script.txt').write_text('\n'.join(script_lines) + '\n', 'utf-8')
    dumps = tmp / 'dumps'
    cmd = [binary, '--headless', f'--script={tmp / "script.txt"}',
           f'--dump={dumps}', *args]
    try:
        proc = subprocess.run(cmd, cwd=workdir, capture_output=True,
                              timeout=timeout)
        status, err = proc.returncode, proc.stderr.decode('utf-8', 'replace')
    except subprocess.TimeoutExpired:
        status, err = None, 'timed out'
    return status, err, tmp, dumps, keys


def check_run(steps, args, workdir, binary, timeout, figures, label,
              saved=None):
    """Run the steps; returns the index of the first step not driven
    (len(steps) when all were)."""
    names_before = model_names(workdir)
    copy = Path(tempfile.mkdtemp(prefix='wv-soak-before-'))
    shutil.copytree(workdir, copy / 'disk')
    failures_before = len(figures.failures)
    status, err, tmp, dumps, keys = run_once(steps, args, workdir, binary,
                                             timeout)
    figures.runs += 1
    where = f'{label} {" ".join(args)}'
    try:
        if status != 0 or SANITIZER.search(err):
            figures.failures.append(f'{where}: exit {status}: {err[-1500:]}')
        first = dumps / 'k00000.state.json'
        if not first.exists():
            if status == 0 and keys and Key(keys[0]).quits():
                figures.keys += 1
            else:
                figures.failures.append(f'{where}: no dump after the first '
                                        'key')
            return steps_after_key(steps, 0)
        checker = RunChecker(start_up_tune(binary), saved)
        faults, k = set(), 0
        for step in steps:
            if step in FAULT_STEPS:
                faults.add(FAULT_STEPS[step])
                continue
            if step in CLEAR_STEPS:
                faults.discard(CLEAR_STEPS[step])
                continue
            if not is_key(step):
                continue
            key = Key(step)
            base = dumps / f'k{k:05d}'
            state_file = base.with_suffix('.state.json')
            if not state_file.exists():
                # The program ended while this key was handled.
                figures.keys += 1
                if not key.quits() or status != 0:
                    figures.failures.append(f'{where}: ended at key {k} '
                                            f'({step})')
                figures.failures += [f'{where}: {f}'
                                     for f in checker.failures]
                merge(figures.seen, checker.counts)
                return steps_after_key(steps, k)
            state = json.loads(state_file.read_text('utf-8'))
            screen = base.with_suffix('.screen.txt').read_text(
                'utf-8').split('\n')[:25]
            checker.check(k, key, set(faults), state, screen)
            figures.keys += 1
            k += 1
        figures.failures += [f'{where}: {f}' for f in checker.failures]
        merge(figures.seen, checker.counts)
        return len(steps)
    finally:
        figures.failures += [f'{where}: {p}' for p in
                             check_directory(workdir)]
        names_after = model_names(workdir)
        merge(figures.seen, {'files saved': len(names_after - names_before),
                             'files deleted': len(names_before -
                                                  names_after)})
        keep = os.environ.get('WV_SOAK_KEEP')
        if keep and len(figures.failures) > failures_before:
            # The failed run to replay: its script, command line, dumps and
            # the disk as it was before it.
            target = Path(keep) / label.replace(' ', '-')
            shutil.rmtree(target, ignore_errors=True)
            shutil.copytree(tmp, target)
            shutil.copytree(copy / 'disk', target / 'disk')
            (target / 'args.txt').write_text(' '.join(args) + '\n', 'utf-8')
        shutil.rmtree(tmp, ignore_errors=True)
        shutil.rmtree(copy, ignore_errors=True)


def model_names(workdir):
    return {p.name for p in Path(workdir).iterdir() if '.' not in p.name}


def merge(into, counts):
    for k, v in counts.items():
        into[k] = into.get(k, 0) + v


def steps_after_key(steps, k):
    """Index of the step after key number k."""
    seen = -1
    for i, step in enumerate(steps):
        if is_key(step):
            seen += 1
            if seen == k:
                return i + 1
    return len(steps)


def model_bytes(segments):
    """A model file in the program's own form, centred as every edit
    centres a model."""
    def number(v):
        text = ('%g' % v).replace('e+0', 'E+').replace('e-0', 'E-')
        return ('-' + text[1:] if v < 0 else ' ' + text) + ' '
    points = [[0, 0, 0]] + [list(seg[:3]) for seg in segments] + [
        list(seg[3:]) for seg in segments]
    centre = half_maxima(points)
    lines = [' '.join(number(v) for v in centre + [len(segments)])]
    lines += [' '.join(number(v) for v in seg) for seg in segments]
    return ('\r\n'.join(lines + [TITLE]) + '\r\n').encode('cp932')


def starting_files():
    """The blank model and three models on the grid of 20: a square, one
    two segments short of full (the capacity edge), and one reaching far
    outside the work cube (the third-angle display scales it down)."""
    rng = random.Random(7)

    def grid_point(top):
        return [20 * rng.randint(0, top // 20) for _ in range(3)]

    square = [(0, 0, 0, 40, 0, 0), (40, 0, 0, 40, 40, 0),
              (40, 40, 0, 0, 40, 0), (0, 40, 0, 0, 0, 0)]
    full = [tuple(grid_point(100) + grid_point(100)) for _ in range(998)]
    far = [tuple(grid_point(400) + grid_point(100)) for _ in range(30)]
    return {'ﾓﾃﾞﾙ': model_bytes(square), 'ﾌﾙ': model_bytes(full),
            'ﾄｵｲ': model_bytes(far), BLANK_MODEL: b''}


def absolute_program(binary):
    """The program's path made absolute against the current directory; a
    bare name is looked up on PATH as the shell would."""
    if os.sep not in binary:
        return shutil.which(binary) or binary
    return os.path.abspath(binary)


def soak(seed, keys, keys_per_run=300, binary=None, timeout=600,
         workdir=None):
    """Drive at least `keys` random keys (seed fixed) in runs of about
    keys_per_run keys in one scratch directory. Returns the Figures."""
    # Each run starts in its scratch directory: a path relative to the
    # caller's directory must not be read from there.
    binary = absolute_program(binary or WIREVIEW)
    rng = random.Random(seed)
    own = workdir is None
    workdir = Path(workdir or tempfile.mkdtemp(prefix='wv-soak-disk-'))
    for name, data in starting_files().items():
        (workdir / name).write_bytes(data)
    figures = Figures()
    saved = {}
    try:
        while figures.keys < keys:
            steps = generate(rng, min(keys_per_run, keys - figures.keys))
            args = list(rng.choice(SWITCHES))
            names = sorted(model_names(workdir))
            chance = rng.random()
            if 'ﾌﾙ' in names and chance < 0.15:
                args.append('ﾌﾙ')  # the capacity edge
            elif names and chance < 0.4:
                args.append(rng.choice(names))
            while steps:
                label = f'seed {seed} run {figures.runs + 1}'
                done = check_run(steps, args, workdir, binary, timeout,
                                 figures, label, saved)
                steps = steps[done:]
                if not any(is_key(s) for s in steps):
                    break
    finally:
        if own:
            shutil.rmtree(workdir, ignore_errors=True)
    return figures
