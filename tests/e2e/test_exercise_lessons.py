"""Exercise mode that keeps the answer, end to end: the check levels of
/K n (screen cells, colours, check_level in the dump), the task kept out
of the file screens and refused as a save name in any spelling, a task
read through a relative or an absolute path, an empty or garbage task
refused like a missing one, the whole task name in the header, and the
task's sheet without the isometric view (P in exercise mode, --views)."""
import random
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

from wvtest import ROOT, WIREVIEW, WireviewTest, text_at
from test_exercise import box_edges, build, colours

SAMPLES = ROOT / 'samples'
TASK = 'ｶﾀﾞｲ1'  # a block 80 x 40 x 60 at the origin, 12 edges
WHITE, RED, MAGENTA = 7, 4, 5
HAVE_POPPLER = all(shutil.which(t) for t in ('pdftotext', 'pdftoppm'))
MISSING = ' というファイルはありません。'
REFUSED = '同じ名前では保存できません！'
VIEW_NAMES = ('正面図', '平面図', '右側面図')
ISO_NAME = '等角図'


def task_bytes(name=TASK):
    return (SAMPLES / name).read_bytes()


def keyboard_name(name):
    """On-screen keyboard steps for a name: keys 1..47 are the half-width
    katakana B1h..DFh, 48..57 the digits, 60 OK; DOWN goes to the next
    key."""
    steps, at = [], 1
    for ch in name + '\0':
        if ch == '\0':
            k = 60
        elif ch.isdigit():
            k = 48 + int(ch)
        else:
            k = ch.encode('cp932')[0] - 0xB1 + 1
        steps += ['DOWN'] * ((k - at) % 60) + ['RET']
        at = k
    return steps


# The task with one extra edge: the diagonal of the front face. Only the
# front view changes (in the plan and the side it lies on edges of the
# block).
WITH_DIAGONAL = box_edges(0, 80, 0, 40, 0, 60) + [((0, 0, 0), (80, 40, 0))]


class CheckLevels(WireviewTest):
    def check_run(self, level_args):
        return self.run_wv(build(WITH_DIAGONAL) + ['dump built', 'K',
                                                   'dump check', 'X',
                                                   'dump back'],
                           args=['/Q', TASK, *level_args],
                           files={TASK: task_bytes()})

    def test_each_level_shows_what_it_promises(self):
        counts = '一致 12  不足 0  余分 1'
        cases = [
            # args, level, counts shown, views text, edges drawn
            ([], 3, counts, '', True),
            (['/K', '3'], 3, counts, '', True),
            (['/K', '0'], 0, None, None, False),
            (['/K1'], 1, counts, '', False),
            (['-k', '2'], 2, counts, '違う図 正面図', False),
        ]
        for args, level, shown, views, edges in cases:
            with self.subTest(args=args):
                r = self.check_run(args)
                built, check = r.state('built'), r.state('check')
                self.assertEqual(check['check_level'], level)
                self.assertEqual(built['segment_count'], 13)
                screen = r.screen('check')
                found = colours(r.page('check'))
                if level == 0:
                    # Nothing visible: the screen and picture as before.
                    self.assertEqual(r.screen('check'), r.screen('built'))
                    self.assertEqual(r.page('check'), r.page('built'))
                    self.assertEqual(check['check_matched'], -1)
                    continue
                self.assertEqual((check['check_matched'],
                                  check['check_missing'],
                                  check['check_extra']), (12, 0, 1))
                self.assertEqual(text_at(screen, 25, 30, 24).rstrip(), shown)
                self.assertEqual(text_at(screen, 25, 1, 29).strip(), views)
                if edges:
                    self.assertGreater(found.get(MAGENTA, 0), 20)
                else:
                    # The picture is the student's model alone.
                    self.assertEqual(r.page('check'), r.page('built'))
                    self.assertNotIn(MAGENTA, found)
                    self.assertNotIn(RED, found)
                # Any key: the normal picture again.
                self.assertEqual(r.page('back'), r.page('built'))

    def test_level_2_names_every_view_that_differs_in_english_too(self):
        # Half the block's depth: the plan and the side view differ, the
        # front view is the same.
        half = box_edges(0, 80, 0, 40, 0, 30)
        r = self.run_wv(build(half) + ['K', 'dump check'],
                        args=['--lang=en', '/Q', TASK, '/K', '2'],
                        files={TASK: task_bytes()})
        screen = r.screen('check')
        self.assertEqual(text_at(screen, 25, 1, 29).strip(),
                         'Differ Plan   Right')
        self.assertEqual(r.attr('check')[24][1:21], 'f' * 20)

    def test_empty_model_at_level_2_differs_in_all_three_views(self):
        r = self.run_wv(['K', 'dump check'], args=['/Q', TASK, '/K2'],
                        files={TASK: task_bytes()})
        self.assertEqual(text_at(r.screen('check'), 25, 1, 29).strip(),
                         '違う図 正面図 平面図 右側面図')
        self.assertEqual(set(colours(r.page('check'))), {0})

    def test_k_without_q_and_a_bad_level(self):
        r = self.run_wv(['dump start'], args=['/K', '1'])
        self.assertEqual(r.state('start')['task_name'], '')
        # "1" is the value of /K, not a model file to look for.
        self.assertNotIn('1' + MISSING, '\n'.join(r.screen('start')))
        r = self.run_wv(['dump start'], args=['/Q', TASK, '/K7'],
                        files={TASK: task_bytes()})
        self.assertEqual(r.state('start')['check_level'], 3)


class TaskStaysTheTask(WireviewTest):
    def test_f9_and_shift_f10_do_not_list_the_task_in_any_spelling(self):
        files = {'ｶﾀﾞｲ3': task_bytes('ｶﾀﾞｲ3'), 'カダイ3': task_bytes('ｶﾀﾞｲ3'),
                 'ｶﾀﾞｲ1': task_bytes(), 'lbracket': task_bytes()}
        r = self.run_wv(['F9', 'dump list', 'ESC', 'S-F10', 'dump delete',
                         'ESC'], args=['/Q', 'ｶﾀﾞｲ3'], files=files)
        for dump in ('list', 'delete'):
            text = '\n'.join(r.screen(dump)[1:])  # below the header
            self.assertIn('ｶﾀﾞｲ1', text)
            self.assertIn('lbracket', text)
            self.assertNotIn('ｶﾀﾞｲ3', text)
            self.assertNotIn('カダイ3', text)
        r = self.run_wv(['F9', 'dump list', 'ESC'], args=['/Q', 'LBRACKET'],
                        files=files)
        self.assertNotIn('lbracket', '\n'.join(r.screen('list')))
        self.assertIn('ｶﾀﾞｲ3', '\n'.join(r.screen('list')[1:]))

    def test_the_only_file_being_the_task_leaves_nothing_to_load(self):
        r = self.run_wv(['F9', 'RET', 'dump after'], args=['/Q', 'ｶﾀﾞｲ3'],
                        files={'ｶﾀﾞｲ3': task_bytes('ｶﾀﾞｲ3')})
        after = r.state('after')
        self.assertEqual(after['segment_count'], 0)
        self.assertEqual(after['model_name'], '')

    def test_saving_under_the_tasks_name_is_refused(self):
        # The task lies outside the folder; the name is still taken.
        outside = Path(tempfile.mkdtemp(prefix='wv-tasks-'))
        self.addCleanup(shutil.rmtree, outside, ignore_errors=True)
        (outside / 'ｶﾀﾞｲ3').write_bytes(task_bytes('ｶﾀﾞｲ3'))
        steps = build(box_edges(0, 20, 0, 20, 0, 20)[:2])
        r = self.run_wv(steps + ['F10'] + keyboard_name('ｶﾀﾞｲ3') +
                        ['dump refused', 'wait 4', 'ESC', 'dump after'],
                        args=['/Q', str(outside / 'ｶﾀﾞｲ3')])
        self.assertEqual(text_at(r.screen('refused'), 11, 49, 28), REFUSED)
        self.assertFalse(r.exists('ｶﾀﾞｲ3'))
        self.assertEqual(r.state('after')['model_name'], '')
        self.assertEqual((outside / 'ｶﾀﾞｲ3').read_bytes(),
                         task_bytes('ｶﾀﾞｲ3'))


class TaskThroughAPath(WireviewTest):
    def test_relative_and_absolute_paths(self):
        outside = Path(tempfile.mkdtemp(prefix='wv-Class-'))
        self.addCleanup(shutil.rmtree, outside, ignore_errors=True)
        (outside / 'Tasks').mkdir()
        (outside / 'Tasks' / 'ｶﾀﾞｲ2').write_bytes(task_bytes('ｶﾀﾞｲ2'))
        cases = [
            (['/Q', str(outside / 'Tasks' / 'ｶﾀﾞｲ2')], {}),
            (['/Q' + str(outside / 'Tasks' / 'ｶﾀﾞｲ2')], {}),
            (['/Q', './Tasks/ｶﾀﾞｲ2'], {'Tasks/ｶﾀﾞｲ2': task_bytes('ｶﾀﾞｲ2')}),
        ]
        for args, files in cases:
            with self.subTest(args=args):
                r = self.run_wv(['dump start', 'F7', 'wait 1', 'wait 1',
                                 'wait 1', 'dump drawing', 'ESC'],
                                args=args, files=files)
                st = r.state('start')
                self.assertEqual(st['task_name'], 'ｶﾀﾞｲ2')
                self.assertEqual(st['segment_count'], 0)
                # /S is not read off the path: the work cube stays 100.
                self.assertEqual(st['work_size'], 100)
                self.assertEqual(text_at(r.screen('start'), 1, 71, 10),
                                 '課題 ｶﾀﾞｲ2')
                self.assertGreater(colours(r.page('drawing')).get(WHITE, 0),
                                   300)

    def test_a_path_to_nothing_is_a_missing_task(self):
        r = self.run_wv(['dump message', 'wait 6', 'dump main'],
                        args=['/Q', '../nowhere/ｶﾀﾞｲ1'])
        self.assertIn(MISSING, r.screen('message')[0])
        self.assertEqual(r.state('main')['task_name'], '')


class NoTaskIsNoTask(WireviewTest):
    def test_empty_and_garbage_tasks_are_refused_like_a_missing_one(self):
        rng = random.Random(26)
        cases = {
            'EMPTY': b'',
            'NOISE': bytes(rng.randrange(256) for _ in range(100_000)),
            'ZEROS': b' 0   0   0   0 \r\n 0   0   0   0   0   0 \r\nx\r\n',
            # One segment of no length is no edge either.
            'POINT': b' 1   1   1   1 \r\n 1   1   1   1   1   1 \r\nx\r\n',
        }
        for name, data in cases.items():
            with self.subTest(name=name):
                r = self.run_wv(['dump message', 'wait 6', 'dump main', 'K',
                                 'dump after'],
                                args=['/Q', name], files={name: data})
                self.assertIn(' ' + name + MISSING, r.screen('message')[0])
                main = r.state('main')
                self.assertEqual(main['task_name'], '')
                self.assertEqual(main['segment_count'], 15)  # built-in solid
                self.assertNotIn('正解です', '\n'.join(r.screen('after')))
                self.assertEqual(r.state('after')['check_matched'], -1)


class WholeTaskName(WireviewTest):
    def test_the_header_shows_the_whole_name(self):
        for name, shown_at in (('ｶﾀﾞｲ1', 71), ('ｶﾀﾞｲ10', 70),
                               ('LBRACKET', 68), ('課題八文字の名前', 60)):
            with self.subTest(name=name):
                r = self.run_wv(['dump start'], args=['/Q', name],
                                files={name: task_bytes()})
                screen = r.screen('start')
                text = '課題 ' + name
                width = 81 - shown_at
                self.assertEqual(text_at(screen, 1, shown_at, width), text)
                self.assertEqual(r.attr('start')[0][shown_at - 1:],
                                 'e' * width)
                # The title stays whole.
                self.assertIn('wireview  Version 2.1A', screen[0])


class TaskSheet(WireviewTest):
    def export(self, args, work):
        return subprocess.run([WIREVIEW, *args], cwd=work,
                              capture_output=True, text=True, timeout=120)

    def layers(self, path):
        from test_drawing_export import dxf_entities
        return [(e[1], tuple(sorted(e[2].items()))) for e in
                dxf_entities(path) if e[0] == 'LINE']

    def test_views_three_all_and_a_bad_value(self):
        work = Path(tempfile.mkdtemp(prefix='wv-views-'))
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        (work / TASK).write_bytes(task_bytes())
        for views in ('three', 'all'):
            p = self.export([f'--export={views}.dxf', f'--views={views}',
                             TASK], work)
            self.assertEqual(p.returncode, 0, p.stderr)
        p = self.export(['--export=default.dxf', TASK], work)
        self.assertEqual(p.returncode, 0, p.stderr)
        three = self.layers(work / 'three.dxf')
        full = self.layers(work / 'all.dxf')
        self.assertEqual(full, self.layers(work / 'default.dxf'))
        self.assertIn('ISO', {l for l, _ in full})
        self.assertNotIn('ISO', {l for l, _ in three})
        # The same lines of the three views (the sheet may give them a
        # larger scale where the isometric view took the room).
        for layer in ('FRONT', 'PLAN', 'RIGHT'):
            self.assertEqual(sum(l == layer for l, _ in three),
                             sum(l == layer for l, _ in full), layer)
        for bad in ('--views=two', '--views=', '--views=THREE'):
            p = self.export(['--export=bad.pdf', bad, TASK], work)
            self.assertEqual(p.returncode, 2)
            self.assertEqual(p.stderr.count('\n'), 1, p.stderr)
            self.assertIn('--views needs three or all', p.stderr)
            self.assertFalse((work / 'bad.pdf').exists())

    @unittest.skipUnless(HAVE_POPPLER, 'poppler-utils not installed')
    def test_pdf_labels_and_p_in_exercise_mode(self):
        work = Path(tempfile.mkdtemp(prefix='wv-views-'))
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        (work / TASK).write_bytes(task_bytes())
        for views in ('three', 'all'):
            p = self.export([f'--export={views}.pdf', f'--views={views}',
                             TASK], work)
            self.assertEqual(p.returncode, 0, p.stderr)
        r = self.run_wv(['F7', 'wait 1', 'wait 1', 'wait 1', 'P', 'wait 1',
                         'dump p', 'ESC'], args=['/Q', TASK],
                        files={TASK: task_bytes()})
        shutil.copy(r.workdir / (TASK + '.pdf'), work / 'p.pdf')

        def text(name):
            return subprocess.run(['pdftotext', name, '-'], cwd=work,
                                  capture_output=True, text=True).stdout

        for name, iso in (('three.pdf', False), ('p.pdf', False),
                          ('all.pdf', True)):
            with self.subTest(name=name):
                t = text(name)
                for label in VIEW_NAMES:
                    self.assertEqual(t.count(label), 1, label)
                self.assertEqual(ISO_NAME in t, iso)

        def raster(name):
            subprocess.run(['pdftoppm', '-r', '50', '-gray', name,
                            name[:-4]], cwd=work, check=True)
            return next(work.glob(name[:-4] + '*.pgm')).read_bytes()

        # P's sheet is the three-view sheet of the task: no edge outside
        # the three views.
        self.assertEqual(raster('p.pdf'), raster('three.pdf'))
        self.assertNotEqual(raster('all.pdf'), raster('three.pdf'))


if __name__ == '__main__':
    unittest.main()
