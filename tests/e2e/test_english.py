"""End-to-end tests of the English screens (--lang=en): every screen's
texts at their places, in the colours of the Japanese screens; the save
with the English keyboard; the delete question; the disk message; names
that cross between the two languages."""
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

from wvtest import WIREVIEW, WireviewTest, model_file, text_at

EN = ['--lang=en']


def line_model(length):
    return model_file((length / 2, 0, 0), [(0, 0, 0, length, 0, 0)])


def key_cell(k):
    return 3 + 2 * ((k - 1) % 5), 5 + 3 * ((k - 1) // 5)


# Each screen: the steps that reach it and its texts as (row, column, text).
SCREENS = {
    'main': ([], [
        (1, 13, '3-D Wireframe Solid Modeller  wireview  Version 2.1A'),
        (3, 1, 'f･1 Zoom+ '), (5, 1, 'f･2 Zoom- '), (8, 1, 'f･3 Front '),
        (10, 1, 'f･4 Plan  '), (12, 1, 'f･5 Right '), (3, 71, 'f･6 Iso   '),
        (5, 71, 'f･7 3-View'), (8, 71, 'f･8 Draw  '), (11, 71, 'f･9 Load  '),
        (13, 71, 'f10 Save  '), (23, 59, '  Iso   '),
        (25, 30, '      SPACE  Spin      '),
    ]),
    'front': (['F3'], [(23, 59, ' Front  ')]),
    'plan': (['F4'], [(23, 59, '  Plan  ')]),
    'right': (['F5'], [(23, 59, ' Right  ')]),
    'spin': (['SPACE', '@3 dump spin', 'ESC'], [
        (25, 1, ' ESC '),
        (25, 6, ' ' * 26 + 'SPACE  Change direction' + ' ' * 26),
    ]),
    'drawing': (['F8'], [
        (17, 1, '(X axis+) X       '), (18, 1, '(X axis-) SHIFT+ X'),
        (19, 1, '(Y axis+) Y       '), (20, 1, '(Y axis-) SHIFT+ Y'),
        (21, 1, '(Z axis+) Z       '), (22, 1, '(Z axis-) SHIFT+ Z'),
        (23, 1, '(Origin) O        '), (24, 1, '( Arc  ) R        '),
        (20, 69, '(BS)Cut last'), (21, 69, '  (RETURN)  '),
        (22, 69, ' Start point'), (3, 15, 'X= 0 mm'),
        (25, 52, 'size= 100 mm  unit= 20 mm'),
    ]),
    'end_point': (['F8', 'X', 'RET'], [
        (22, 69, ' End point  '), (23, 69, '+SHIFT erase'),
    ]),
    'arc': (['F8', 'R'], [(18, 69, 'Draw arc '), (7, 15, 'R =')]),
    'third_angle': (['F7', 'wait 1', 'wait 1', 'wait 1', 'dump third_angle',
                     'ESC'], [
        (23, 59, '3rdAngle'), (25, 1, ' ESC '),
        (25, 44, 'P:drawing PDF  SHIFT+P:1st/3rd angle'),
    ]),
    'first_angle': (['F7', 'wait 1', 'wait 1', 'wait 1', 'S-P',
                     'dump first_angle', 'ESC'], [(23, 59, '1stAngle')]),
    'drawing_written': (['F7', 'wait 1', 'wait 1', 'wait 1', 'P',
                         'dump drawing_written', 'ESC'], [
        (24, 1, ' Saved: wireview.pdf (the drawing).'),
    ]),
    'drawing_no_disk': (['F7', 'wait 1', 'wait 1', 'wait 1', 'disk out', 'P',
                         'dump drawing_no_disk', 'ESC'], [
        (24, 1, ' No disk in the drive: no drawing written.'),
    ]),
    'load': (['F9', 'dump load', 'ESC'], [(3, 4, 'M1'), (3, 20, 'ｷｭｰﾌﾞ')]),
    'save': (['F10', 'dump save', 'ESC'], [
        (3, 5, 'A'), (5, 5, 'B'), (3, 8, 'F'), (11, 17, 'Y'), (3, 20, 'Z'),
        (5, 20, '0'), (3, 23, '4'), (5, 26, '-'), (7, 26, '_'),
        (11, 38, ' OK '), (9, 38, 'Back'), (7, 38, ']'),
        (6, 47, 'Name the model: 8 characters max'),
        (14, 6, 'M1'),
    ]),
    'delete': (['S-F10', 'dump delete', 'ESC'], [
        (3, 4, 'M1'),
        (5, 1, '-' * 53),
        (6, 1, '  Press RETURN on the name of the model to delete! '),
        (7, 1, '-' * 53),
    ]),
    'question': (['S-F10', 'RET', 'dump question', 'N', 'ESC'], [
        (15, 20, 'M1'), (15, 29, ': delete it? <Y/N>'),
    ]),
    'no_disk': (['disk out', 'F9', 'dump no_disk', 'Q'], [
        (14, 21, '    There is no disk in the drive!      '),
        (15, 21, '    Insert a disk and press any key.    '),
    ]),
    'disk_full': (['disk full', 'F10', 'RET', 'UP', 'RET', 'dump disk_full',
                   'Q'], [
        (14, 21, '        The disk is full!' + ' ' * 15),
        (15, 21, '     Make room, then press any key.     '),
    ]),
}

FILES = {'M1': line_model(50), 'ｷｭｰﾌﾞ': line_model(30)}


def steps_of(name):
    steps, _ = SCREENS[name]
    if any(s.endswith(' ' + name) for s in steps):
        return steps
    return steps + [f'dump {name}']


class EnglishScreens(WireviewTest):
    def workdir(self):
        path = Path(tempfile.mkdtemp(prefix='wv-en-'))
        self.addCleanup(shutil.rmtree, path, ignore_errors=True)
        for name, content in FILES.items():
            (path / name).write_bytes(content)
        return path

    def test_texts_at_their_places(self):
        for name, (_, texts) in SCREENS.items():
            r = self.run_wv(steps_of(name), extra=EN, workdir=self.workdir())
            self.assertEqual(r.state(name)['lang'], 'en')
            screen = r.screen(name)
            for row, column, text in texts:
                width = len(text.encode('cp932'))
                self.assertEqual(text_at(screen, row, column, width), text,
                                 f'{name} at {row},{column}')

    def test_colours_and_places_are_those_of_the_japanese_screens(self):
        # Each English text takes the cells of its Japanese counterpart, in
        # its colour: the colours of every cell are the same in both.
        for name in SCREENS:
            ja = self.run_wv(steps_of(name), workdir=self.workdir())
            en = self.run_wv(steps_of(name), extra=EN, workdir=self.workdir())
            self.assertEqual(ja.state(name)['lang'], 'ja')
            self.assertEqual(en.attr(name), ja.attr(name), name)
            # The picture under the texts is the same too.
            self.assertEqual(en.page(name), ja.page(name), name)

    def test_missing_model_file_at_start(self):
        r = self.run_wv(['dump message', 'wait 6', 'dump main'],
                        args=['NOFILE'], extra=EN)
        message = r.screen('message')
        self.assertEqual(message[0].rstrip(),
                         ' NOFILE : there is no such file.')
        self.assertEqual(message[1].rstrip(),
                         ' Showing the built-in default solid.')


class EnglishKeyboard(WireviewTest):
    def workdir(self, files=None):
        path = Path(tempfile.mkdtemp(prefix='wv-en-'))
        self.addCleanup(shutil.rmtree, path, ignore_errors=True)
        for name, content in (files or {}).items():
            (path / name).write_bytes(content)
        return path

    def test_save_writes_the_typed_name(self):
        # A (key 1), RIGHT x2 -> K (key 11), DOWN -> L, RETURN; 8 (key 35);
        # "-" (key 37); then Back takes the "-" away; OK.
        work = self.workdir()
        steps = ['F10', 'RET', 'RIGHT', 'RIGHT', 'RET', 'DOWN', 'RET',
                 'RIGHT', 'RIGHT', 'RIGHT', 'RIGHT', 'DOWN', 'DOWN', 'DOWN',
                 'RET', 'DOWN', 'DOWN', 'RET', 'dump typed']
        # From key 37 to Back (59): RIGHT four times (57), DOWN twice.
        steps += ['RIGHT', 'RIGHT', 'RIGHT', 'RIGHT', 'DOWN', 'DOWN', 'RET',
                  'DOWN', 'RET', 'dump saved']
        r = self.run_wv(steps, extra=EN, workdir=work)
        self.assertEqual(text_at(r.screen('typed'), 9, 58, 8), 'AKL8-   ')
        self.assertEqual(r.state('saved')['model_name'], 'AKL8')
        self.assertTrue((work / 'AKL8').exists())
        data = (work / 'AKL8').read_bytes()
        # The file is that of the Japanese mode: the writer's line too.
        self.assertTrue(data.endswith(
            'ワイヤーフレーム立体モデラー  wireview  Version 2.1A\r\n'
            .encode('cp932')), data[-80:])
        self.assertEqual(text_at(r.screen('saved'), 1, 71, 4), 'AKL8')

    def test_every_key_caption(self):
        r = self.run_wv(['F10', 'dump keys', 'ESC'], extra=EN)
        screen = r.screen('keys')
        signs = "-_!#$%&'()@^`{}~+,;=[]"
        captions = ([chr(ord('A') + i) for i in range(26)] +
                    [str(d) for d in range(10)] + list(signs) +
                    ['Back', ' OK '])
        for k, caption in enumerate(captions, start=1):
            row, column = key_cell(k)
            self.assertEqual(text_at(screen, row, column, len(caption)),
                             caption, f'key {k}')

    def test_an_existing_name_is_refused_in_english(self):
        work = self.workdir({'A': line_model(50)})
        r = self.run_wv(['F10', 'RET', 'UP', 'RET', 'dump refused',
                         'wait 4', 'ESC'], extra=EN, workdir=work)
        self.assertEqual(text_at(r.screen('refused'), 11, 49, 28),
                         'A model of that name exists!')
        self.assertEqual(r.attr('refused')[10][48], 'c')

    def load(self, name, extra, work):
        """Load the model of that name from the list (its place looked up
        first); the final state."""
        listed = self.run_wv(['F9', 'dump list', 'ESC'], extra=extra,
                             workdir=work).state('list')['file_list']
        steps = ['F9'] + ['RIGHT'] * listed.index(name) + ['RET', 'dump done']
        return self.run_wv(steps, extra=extra, workdir=work)

    def test_an_english_name_loads_in_japanese_and_back(self):
        work = self.workdir({'ｷｭｰﾌﾞ': line_model(30)})
        # Save "B" (key 2) in English, then load it in Japanese.
        self.run_wv(['F10', 'DOWN', 'RET', 'UP', 'UP', 'RET'],
                    extra=EN, workdir=work)
        self.assertTrue((work / 'B').exists())
        ja = self.load('B', [], work)
        self.assertEqual(ja.state('done')['model_name'], 'B')
        self.assertEqual(ja.state('done')['segment_count'], 15)
        # A Japanese name loads in English mode and shows as it is.
        en = self.load('ｷｭｰﾌﾞ', EN, work)
        self.assertEqual(en.state('done')['model_name'], 'ｷｭｰﾌﾞ')
        self.assertEqual(text_at(en.screen('done'), 1, 71, 5), 'ｷｭｰﾌﾞ')


class EnglishDelete(WireviewTest):
    def workdir(self):
        path = Path(tempfile.mkdtemp(prefix='wv-en-'))
        self.addCleanup(shutil.rmtree, path, ignore_errors=True)
        (path / 'M1').write_bytes(line_model(50))
        return path

    def test_question_and_its_answers(self):
        cases = {'N': True, 'n': True, 'X': True, 'Y': False, 'y': False}
        for answer, kept in cases.items():
            work = self.workdir()
            r = self.run_wv(['S-F10', 'RET', 'dump question', answer,
                             'dump answered', 'ESC'], extra=EN,
                            workdir=work)
            self.assertEqual(text_at(r.screen('question'), 15, 20, 30),
                             'M1       : delete it? <Y/N>   ')
            self.assertEqual(text_at(r.screen('answered'), 15, 20, 32),
                             ' ' * 32, answer)
            self.assertEqual((work / 'M1').exists(), kept, answer)


class EnglishDrawing(WireviewTest):
    def test_the_sheet_is_labelled_in_english(self):
        work = Path(tempfile.mkdtemp(prefix='wv-en-'))
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        for extra, labels, absent in (
                (EN, ['FRONT', 'PLAN', 'RIGHT SIDE', 'ISOMETRIC', 'Title',
                      'Scale', 'Projection  third angle', '(untitled)'],
                 '正面図'),
                ([], ['正面図', '平面図', '図名', '投影法  第三角法'], 'FRONT')):
            proc = subprocess.run([WIREVIEW, '--export=x.svg', *extra],
                                  cwd=work, capture_output=True)
            self.assertEqual(proc.returncode, 0, proc.stderr)
            svg = (work / 'x.svg').read_text('utf-8')
            for label in labels:
                self.assertIn('>' + label + '<', svg, extra)
            self.assertNotIn('>' + absent + '<', svg, extra)
            (work / 'x.svg').unlink()


class EnglishExercise(WireviewTest):
    def test_task_header_check_key_counts_and_success(self):
        from test_exercise import TASK, box_edges, build, task_files
        steps = build(box_edges(0, 80, 0, 40, 0, 60))
        script = ['dump start'] + steps + ['K', 'dump check', 'X',
                                           'S-F10', 'dump delete', 'ESC']
        en = self.run_wv(script, args=['/Q', TASK], extra=EN,
                         files=task_files())
        ja = self.run_wv(script, args=['/Q', TASK], files=task_files())
        start, check = en.screen('start'), en.screen('check')
        self.assertEqual(text_at(start, 1, 71, 10), 'Task ' + TASK)
        self.assertEqual(text_at(start, 15, 71, 10), ' K  Check ')
        self.assertEqual(text_at(check, 23, 59, 8), 'Correct!')
        self.assertEqual(text_at(check, 25, 30, 24).rstrip(),
                         'Hit  12  Miss 0  Over 0')
        for dump in ('start', 'check', 'delete'):
            self.assertEqual(en.attr(dump), ja.attr(dump), dump)


class LangOption(WireviewTest):
    def test_japanese_is_the_default_and_explicit(self):
        for extra in ([], ['--lang=ja']):
            r = self.run_wv(['dump a'], extra=extra)
            self.assertEqual(r.state('a')['lang'], 'ja')
            self.assertEqual(text_at(r.screen('a'), 3, 1, 10), 'f･1 拡大  ')

    def test_an_unknown_language_is_refused(self):
        r = self.run_wv([], extra=['--lang=de'], check=False)
        self.assertEqual(r.status, 2)
        self.assertIn('--lang', r.stderr)


if __name__ == '__main__':
    unittest.main()
