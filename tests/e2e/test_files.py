"""End-to-end tests of the file screens: the start-up look-up, the load
list (f･9), the save with the on-screen keyboard (f10), the delete screen
(SHIFT+f10), the blank model and the disk errors."""
import os
import shutil
import tempfile
import unittest
from pathlib import Path

from wvtest import WireviewTest, model_file, run_wireview, text_at

DEFAULT_HEADER = b' 40   40   20   15 \r\n'


def line_model(length):
    """One segment along X of the given length, centred."""
    return model_file((length / 2, 0, 0), [(0, 0, 0, length, 0, 0)])


def seven_files():
    return {f'M{i}': line_model(10 * i) for i in range(1, 8)}


def list_cell(i):
    return 3 + (i - 1) // 5, 4 + 16 * ((i - 1) % 5)


def key_cell(k):
    return 3 + 2 * ((k - 1) % 5), 5 + 3 * ((k - 1) // 5)


def colour_at(result, dump, row, column):
    return int(result.attr(dump)[row - 1][column - 1], 16)


def highlighted_entries(result, dump, count):
    """The list entries 1..count drawn in the highlight colour 13."""
    return [i for i in range(1, count + 1)
            if colour_at(result, dump, *list_cell(i)) == 13]


def highlighted_keys(result, dump):
    return [k for k in range(1, 61)
            if colour_at(result, dump, *key_cell(k)) == 13]


def main_screen(result, dump):
    """The screen without the view label place, which the view-label rule
    fills only when the view angles change."""
    rows = result.screen(dump)
    rows[22] = (text_at(rows, 23, 1, 58) + ' ' * 8 +
                text_at(rows, 23, 67, 14))
    return rows


def user_files(path):
    return sorted(p.name for p in Path(path).iterdir())


class WorkdirTest(WireviewTest):
    def workdir(self, files):
        path = Path(tempfile.mkdtemp(prefix='wv-files-'))
        self.addCleanup(shutil.rmtree, path, ignore_errors=True)
        for name, content in files.items():
            target = path / name
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_bytes(content)
        return path


class StartupLookUp(WorkdirTest):
    def test_missing_then_present_file(self):
        r = self.run_wv(['dump message', 'wait 6', 'dump main'],
                        args=['NOFILE', 'CUBE'],
                        files={'CUBE': line_model(50)})
        message = r.screen('message')
        self.assertIn(' NOFILE というファイルはありません。', message[0])
        self.assertIn(' デフォルトの立体データを表示します。', message[1])
        main = r.state('main')
        self.assertEqual(main['model_name'], 'CUBE')
        self.assertEqual(main['segment_count'], 1)
        self.assertEqual(text_at(r.screen('main'), 1, 71, 4), 'CUBE')
        # The pause of five seconds passed between the two dumps.
        self.assertGreaterEqual(main['clock'] - r.state('message')['clock'], 5)

    def test_key_cuts_the_pause_short(self):
        r = self.run_wv(['dump message', 'Q', 'dump main'], args=['NOFILE'])
        self.assertLess(r.state('main')['clock'] - r.state('message')['clock'],
                        5)
        self.assertEqual(r.state('main')['model_name'], '')
        self.assertEqual(r.state('main')['segment_count'], 15)

    def test_name_found_without_regard_to_case(self):
        r = self.run_wv(['dump main'], args=['cube'],
                        files={'Cube': line_model(50)})
        self.assertEqual(r.state('main')['model_name'], 'CUBE')
        self.assertEqual(r.state('main')['segment_count'], 1)

    def test_directory_of_that_name_counts_as_missing(self):
        r = self.run_wv(['dump message', 'wait 6', 'dump main'],
                        args=['CUBE'], files={'CUBE/inner': b'x'})
        self.assertIn(' CUBE というファイルはありません。',
                      r.screen('message')[0])
        self.assertEqual(r.state('main')['model_name'], '')
        self.assertEqual(r.state('main')['segment_count'], 15)


class LoadList(WorkdirTest):
    def test_seven_files_wrap(self):
        # Each dump follows a move: the wrap cases of a seven-name list.
        steps = ['F9', 'dump start',
                 'RIGHT', 'RIGHT', 'dump at3',
                 'DOWN', 'dump down_from3',    # 3 + 5 = 8 -> 1
                 'RIGHT', 'DOWN', 'dump down_from2',  # 2 -> 7
                 'RIGHT', 'dump right_from7',  # 7 -> 1
                 'RIGHT', 'RIGHT', 'UP', 'dump up_from3',  # 3 -> 7
                 'LEFT', 'LEFT', 'LEFT', 'LEFT', 'LEFT', 'LEFT',
                 'LEFT', 'dump left_from1',  # 7 ... 1 -> 7
                 'RET', 'dump loaded']
        r = self.run_wv(steps, files=seven_files())
        screen = r.screen('start')
        self.assertEqual([text_at(screen, *list_cell(i), 2)
                          for i in range(1, 8)],
                         [f'M{i}' for i in range(1, 8)])
        self.assertEqual(text_at(screen, 25, 1, 5), ' ESC ')
        expected = {'start': 1, 'at3': 3, 'down_from3': 1, 'down_from2': 7,
                    'right_from7': 1, 'up_from3': 7, 'left_from1': 7}
        for dump, entry in expected.items():
            self.assertEqual(highlighted_entries(r, dump, 8), [entry], dump)
        loaded = r.state('loaded')
        self.assertEqual(loaded['model_name'], 'M7')
        self.assertEqual(loaded['segment_count'], 1)
        self.assertEqual(loaded['points'][2], [70, 0, 0])
        self.assertAlmostEqual(loaded['zoom'], 230 / 70, places=5)
        self.assertEqual(text_at(r.screen('loaded'), 1, 71, 2), 'M7')
        # The list was left: the grid is gone, the menu is back.
        self.assertNotIn('M1', r.screen('loaded')[2])
        self.assertIn([4000, 1], loaded['tones'])

    def test_esc_leaves_everything_unchanged(self):
        r = self.run_wv(['dump before', 'F9', 'DOWN', 'ESC', 'dump after'],
                        files=seven_files())
        before, after = r.state('before'), r.state('after')
        for key in ('model_name', 'segment_count', 'zoom', 'points', 'yaw',
                    'pitch'):
            self.assertEqual(after[key], before[key], key)
        self.assertEqual(after['tones'][-1], [500, 1])
        self.assertEqual(main_screen(r, 'after'), main_screen(r, 'before'))

    def test_blank_model_gives_empty_model_at_zoom_one(self):
        r = self.run_wv(['F9', 'RIGHT', 'dump list', 'RET', 'dump blank'],
                        args=['M1'],
                        files={'M1': line_model(50), '白紙': b''})
        self.assertEqual(text_at(r.screen('list'), *list_cell(2), 4), '白紙')
        blank = r.state('blank')
        self.assertEqual(blank['model_name'], '白紙')
        self.assertEqual(blank['segment_count'], 0)
        self.assertEqual(blank['points'], [[0, 0, 0]])
        self.assertEqual(blank['zoom'], 1)
        self.assertEqual(blank['model_extent'], 0)

    def test_empty_list_return_only_sounds(self):
        r = self.run_wv(['F9', 'UP', 'LEFT', 'dump moved', 'RET', 'ESC',
                         'dump after'])
        self.assertEqual(r.state('after')['model_name'], '')
        self.assertEqual(r.state('after')['segment_count'], 15)
        self.assertEqual(r.screen('moved')[2].strip(), '')
        # RETURN on the empty end entry sounds like a choice, then ESC.
        self.assertEqual(r.state('after')['tones'][-2:], [[4000, 1], [500, 1]])

    def test_subdirectory_is_not_listed(self):
        r = self.run_wv(['F9', 'dump list', 'ESC'],
                        files={'AFILE': line_model(10), 'BDIR/x': b''})
        screen = r.screen('list')
        self.assertEqual(text_at(screen, *list_cell(1), 5), 'AFILE')
        self.assertNotIn('BDIR', '\n'.join(screen))

    def test_more_than_109_files_fill_the_grid_only(self):
        files = {f'F{i:03d}': line_model(10) for i in range(1, 116)}
        r = self.run_wv(['F9', 'dump list', 'UP', 'dump last', 'ESC',
                         'dump after'], files=files)
        screen = r.screen('list')
        self.assertEqual(text_at(screen, *list_cell(109), 4), 'F109')
        self.assertEqual(text_at(screen, 24, 68, 4).strip(), '')
        self.assertNotIn('F110', '\n'.join(screen))
        self.assertEqual(text_at(screen, 3, 4, 4), 'F001')
        self.assertEqual(highlighted_entries(r, 'last', 110), [109])

    def test_load_ends_arc_input_and_start_point(self):
        r = self.run_wv(['F8', 'R', 'RET', 'dump before', 'F9', 'RET',
                         'dump loaded'], files={'M1': line_model(50)})
        before = r.state('before')
        self.assertEqual([before['arc_mode'], before['cursor_phase']], [1, 1])
        loaded = r.state('loaded')
        self.assertEqual(loaded['model_name'], 'M1')
        self.assertEqual(loaded['arc_mode'], 0)
        self.assertEqual(loaded['arc_stage'], 0)
        self.assertEqual(loaded['cursor_phase'], 0)
        self.assertEqual(loaded['markers'][4], [0, 0, 0])
        self.assertEqual(loaded['markers'][5], [0, 0, 0])


class Save(WorkdirTest):
    def test_keyboard_moves_and_composing_a_name(self):
        work = self.workdir({})
        steps = ['F10', 'dump keys',
                 'DOWN', 'DOWN', 'LEFT', 'dump k58',   # 3 -> 58
                 'RIGHT', 'dump k3',                   # 58 -> 3
                 'UP', 'UP', 'UP', 'dump k60',         # 1 -> 60
                 'DOWN', 'dump k1',                    # 60 -> 1
                 'RET', 'RET', 'DOWN', 'RET',          # ｱ ｱ ｲ
                 'UP', 'UP', 'UP', 'RET', 'dump back',  # 戻る: ｱｱ
                 'LEFT', 'RET',                        # key 54: 6
                 'LEFT', 'RET']                        # key 49: 1
        steps += ['DOWN'] * 11 + ['RET', 'dump saved']  # key 60: ＯＫ
        r = self.run_wv(steps, workdir=work)
        keys = r.screen('keys')
        self.assertEqual(text_at(keys, *key_cell(1), 1), 'ｱ')
        self.assertEqual(text_at(keys, *key_cell(45), 1), 'ﾝ')
        self.assertEqual(text_at(keys, *key_cell(58), 1), 'ｯ')
        self.assertEqual(text_at(keys, *key_cell(59), 4), '戻る')
        self.assertEqual(text_at(keys, *key_cell(60), 4), 'ＯＫ')
        self.assertEqual(text_at(keys, 6, 47, 32),
                         '保存名を８文字以内で入力しよう。')
        for dump, key in (('keys', 1), ('k58', 58), ('k3', 3), ('k60', 60),
                          ('k1', 1)):
            self.assertEqual(highlighted_keys(r, dump), [key], dump)
        self.assertEqual(text_at(r.screen('back'), 9, 58, 8).strip(), 'ｱｱ')
        # The name in colour 13, then blanks in colour 0 over the ｲ taken
        # back.
        self.assertEqual([colour_at(r, 'back', 9, c) for c in range(58, 68)],
                         [13, 13] + [0] * 8)
        self.assertEqual(r.state('k58')['tones'][-1], [100, 1])
        saved = r.state('saved')
        self.assertEqual(saved['model_name'], 'ｱｱ61')
        self.assertEqual(text_at(r.screen('saved'), 1, 71, 4), 'ｱｱ61')
        data = (work / 'ｱｱ61').read_bytes()
        self.assertTrue(data.startswith(DEFAULT_HEADER))
        self.assertEqual(data.count(b'\r\n'), 17)
        self.assertEqual(user_files(work), ['ｱｱ61'])
        # The picture is left as it was.
        self.assertEqual(r.page('saved'), r.page('keys'))

        again = self.run_wv(['dump main'], args=['ｱｱ61'], workdir=work)
        main = again.state('main')
        self.assertEqual(main['model_name'], 'ｱｱ61')
        self.assertEqual(main['segment_count'], 15)
        self.assertEqual(main['points'], saved['points'])

    def test_nine_presses_give_eight_characters(self):
        work = self.workdir({})
        r = self.run_wv(['F10'] + ['RET'] * 9 + ['dump name', 'UP', 'RET',
                                                  'dump saved'],
                        workdir=work)
        self.assertEqual(text_at(r.screen('name'), 9, 58, 8), 'ｱ' * 8)
        self.assertEqual(r.state('name')['tones'].count([400, 1]), 9)
        self.assertEqual(r.state('saved')['model_name'], 'ｱ' * 8)
        self.assertEqual(user_files(work), ['ｱ' * 8])

    def test_duplicate_name_is_refused(self):
        work = self.workdir({'ｱ': line_model(30)})
        r = self.run_wv(['F10', 'dump list', 'RET', 'UP', 'RET',
                         'dump refused', 'wait 4', 'dump cleared', 'ESC',
                         'dump after'], workdir=work)
        self.assertIn('ｱ', text_at(r.screen('list'), 14, 1, 14))
        self.assertEqual(text_at(r.screen('refused'), 11, 49, 28),
                         '同じ名前では保存できません！')
        self.assertEqual(colour_at(r, 'refused', 11, 49), 12)
        self.assertEqual(text_at(r.screen('cleared'), 11, 49, 28).strip(), '')
        self.assertEqual(colour_at(r, 'cleared', 11, 49), 0)
        self.assertEqual(text_at(r.screen('cleared'), 9, 58, 8).strip(), '')
        self.assertEqual(r.state('after')['model_name'], '')
        self.assertEqual(user_files(work), ['ｱ'])
        self.assertEqual((work / 'ｱ').read_bytes(), line_model(30))

    def test_name_that_appeared_since_the_list_is_refused(self):
        # A directory is not a model file and is not listed, but its name
        # is taken: the save refuses it like a listed name.
        work = self.workdir({'ｱ/inner': b'x'})
        r = self.run_wv(['F10', 'RET', 'UP', 'RET', 'dump refused', 'wait 4',
                         'ESC', 'dump after'], workdir=work)
        self.assertEqual(text_at(r.screen('refused'), 11, 49, 28),
                         '同じ名前では保存できません！')
        self.assertEqual(r.state('after')['model_name'], '')
        self.assertEqual(user_files(work), ['ｱ'])
        self.assertTrue((work / 'ｱ').is_dir())

    def test_esc_saves_nothing(self):
        work = self.workdir({'M1': line_model(50)})
        r = self.run_wv(['F10', 'RET', 'RET', 'ESC', 'dump after'],
                        args=['M1'], workdir=work)
        after = r.state('after')
        self.assertEqual(after['model_name'], 'M1')
        self.assertEqual(after['tones'][-1], [500, 1])
        self.assertEqual(text_at(r.screen('after'), 1, 71, 2), 'M1')
        self.assertEqual(user_files(work), ['M1'])

    def test_capacity_of_one_hundred_files(self):
        files = {f'F{i:03d}': line_model(10) for i in range(1, 101)}
        work = self.workdir(files)
        r = self.run_wv(['F10', 'dump full', 'wait 6', 'dump after'],
                        workdir=work)
        self.assertIn('これ以上、プログラムを保存できません！',
                      r.screen('full')[22])
        self.assertEqual(colour_at(r, 'full', 23, 15), 3)
        self.assertEqual(len(user_files(work)), 100)
        self.assertEqual(r.state('after')['model_name'], '')
        self.assertEqual(text_at(r.screen('after'), 25, 1, 5).strip(), '')

    def test_ninety_nine_files_take_one_more(self):
        files = {f'F{i:03d}': line_model(10) for i in range(1, 100)}
        work = self.workdir(files)
        r = self.run_wv(['F10', 'RET', 'UP', 'RET', 'dump after'],
                        workdir=work)
        self.assertEqual(r.state('after')['model_name'], 'ｱ')
        self.assertEqual(len(user_files(work)), 100)

    def test_write_protected_disk_writes_nothing(self):
        # The message stays until a key (Q).
        for steps in (['disk protect', 'F10', 'dump box', 'Q', 'dump after'],
                      ['F10', 'RET', 'disk protect', 'UP', 'RET',
                       'dump box', 'Q', 'dump after']):
            work = self.workdir({'M1': line_model(50)})
            r = self.run_wv(['dump before'] + steps, args=['M1'],
                            workdir=work)
            self.assertEqual(text_at(r.screen('box'), 14, 21, 40),
                             '  ディスクかファイルが保護されています！', steps)
            self.assertEqual(user_files(work), ['M1'], steps)
            self.assertEqual(r.state('after')['model_name'], 'M1')
            self.assertEqual(main_screen(r, 'after'), main_screen(r, 'before'), steps)

    def test_full_disk_leaves_no_file(self):
        work = self.workdir({'M1': line_model(50)})
        r = self.run_wv(['dump before', 'F10', 'disk full', 'RET', 'UP',
                         'RET', 'dump box', 'Q', 'dump after'], args=['M1'],
                        workdir=work)
        self.assertEqual(text_at(r.screen('box'), 14, 21, 40),
                         '        ディスクがいっぱいです！        ')
        self.assertEqual(user_files(work), ['M1'])
        self.assertEqual(r.state('after')['model_name'], 'M1')
        self.assertEqual(text_at(r.screen('after'), 1, 71, 2), 'M1')
        self.assertEqual(main_screen(r, 'after'), main_screen(r, 'before'))


class Delete(WorkdirTest):
    def test_delete_after_y(self):
        work = self.workdir({n: line_model(10) for n in ('M1', 'M2', 'M3')})
        r = self.run_wv(['S-F10', 'dump list', 'RIGHT', 'RET', 'dump asked',
                         'Y', 'dump rebuilt', 'ESC', 'dump after'],
                        workdir=work)
        listed = r.screen('list')
        self.assertEqual(text_at(listed, 3, 20, 2), 'M2')
        # Grid row 3, one empty row, then the hint between two rules.
        self.assertEqual(listed[3].strip(), '')
        self.assertEqual(listed[4].rstrip(), '-' * 53)
        self.assertEqual(listed[5].rstrip(),
                         '  削除したいデータの名前の上でリターンキーをおそう!')
        self.assertEqual(listed[6].rstrip(), '-' * 53)
        asked = r.screen('asked')
        self.assertEqual(text_at(asked, 15, 20, 2), 'M2')
        self.assertEqual(text_at(asked, 15, 29, 21), 'を削除しますか？<Y/N>')
        self.assertEqual(colour_at(r, 'asked', 15, 20), 2)
        rebuilt = r.screen('rebuilt')
        self.assertEqual(text_at(rebuilt, 3, 4, 2), 'M1')
        self.assertEqual(text_at(rebuilt, 3, 20, 2), 'M3')
        self.assertEqual(rebuilt[14].strip(), '')
        self.assertEqual(highlighted_entries(r, 'rebuilt', 3), [1])
        self.assertIn([5000, 5], r.state('rebuilt')['tones'])
        self.assertEqual(user_files(work), ['M1', 'M3'])
        self.assertEqual(text_at(r.screen('after'), 25, 1, 5).strip(), '')

    def test_no_delete_after_n(self):
        work = self.workdir({n: line_model(10) for n in ('M1', 'M2')})
        r = self.run_wv(['S-F10', 'RET', 'N', 'dump answered', 'ESC'],
                        workdir=work)
        self.assertEqual(r.screen('answered')[14].strip(), '')
        self.assertEqual(user_files(work), ['M1', 'M2'])
        self.assertNotIn([5000, 5], r.state('answered')['tones'])

    def test_blank_model_is_refused_with_a_beep(self):
        work = self.workdir({'M1': line_model(10), '白紙': b''})
        r = self.run_wv(['S-F10', 'RIGHT', 'RET', 'dump refused', 'Y', 'ESC'],
                        workdir=work)
        self.assertEqual(r.state('refused')['tones'][-1], [0, 0])
        self.assertEqual(r.screen('refused')[14].strip(), '')
        self.assertEqual(user_files(work), ['M1', '白紙'])

    def test_deleting_the_model_on_screen_keeps_it(self):
        work = self.workdir({'M1': line_model(50)})
        r = self.run_wv(['S-F10', 'RET', 'Y', 'ESC', 'dump after'],
                        args=['M1'], workdir=work)
        self.assertEqual(user_files(work), [])
        self.assertEqual(r.state('after')['model_name'], 'M1')
        self.assertEqual(r.state('after')['segment_count'], 1)

    def test_many_files_keep_the_grid_in_place(self):
        files = {f'F{i:03d}': line_model(10) for i in range(1, 96)}
        r = self.run_wv(['S-F10', 'dump list', 'ESC'], files=files)
        screen = r.screen('list')
        self.assertEqual(text_at(screen, 3, 4, 4), 'F001')
        self.assertEqual(text_at(screen, *list_cell(95), 4), 'F095')

    def test_without_switches_nothing_happens(self):
        for args in (['/D'], ['/F10']):
            r = self.run_wv(['dump before', 'S-F10', 'dump after'], args=args,
                            files={'M1': line_model(10)})
            self.assertEqual(main_screen(r, 'after'), main_screen(r, 'before'), args)


class DiskErrors(WorkdirTest):
    BOX_TOP = '  フロッピーディスクが入っていません！　'
    BOX_BOTTOM = '    ディスクを入れて、何かキーを押す。  '

    def test_no_disk_box_then_main_screen(self):
        for key in ('F9', 'F10', 'S-F10'):
            r = self.run_wv(['dump before', 'disk out', key, 'dump box', 'Q',
                             'dump after'], args=['M1'],
                            files={'M1': line_model(50)})
            box = r.screen('box')
            for row in (13, 16):
                self.assertEqual(text_at(box, row, 20, 42), ' ' * 42, key)
                self.assertEqual(colour_at(r, 'box', row, 20), 7, key)
            self.assertEqual(text_at(box, 14, 21, 40), self.BOX_TOP, key)
            self.assertEqual(text_at(box, 15, 21, 40), self.BOX_BOTTOM, key)
            self.assertEqual(colour_at(r, 'box', 15, 25), 6, key)
            self.assertEqual(main_screen(r, 'after'), main_screen(r, 'before'), key)
            after, before = r.state('after'), r.state('before')
            for item in ('model_name', 'segment_count', 'points', 'zoom'):
                self.assertEqual(after[item], before[item], (key, item))

    def test_message_again_until_disk_is_back(self):
        r = self.run_wv(['disk out', 'F9', 'Q', 'F9', 'dump again', 'Q',
                         'disk in', 'F9', 'dump list', 'ESC'],
                        files={'M1': line_model(50)})
        self.assertEqual(text_at(r.screen('again'), 14, 21, 40),
                         self.BOX_TOP)
        self.assertEqual(text_at(r.screen('list'), 3, 4, 2), 'M1')

    def test_disk_taken_out_inside_a_screen(self):
        # The list was read; the disk goes before the file is read, written
        # or deleted. The model and its name stay as they were.
        cases = {
            'load': ['F9', 'RIGHT', 'disk out', 'RET'],
            'save': ['F10', 'RET', 'disk out', 'UP', 'RET'],
            'delete': ['S-F10', 'RET', 'disk out', 'Y'],
        }
        for name, steps in cases.items():
            work = self.workdir({'M1': line_model(50), 'M2': line_model(70)})
            r = self.run_wv(['dump before'] + steps + ['dump box', 'Q',
                                                       'dump after'],
                            args=['M1'], workdir=work)
            self.assertEqual(text_at(r.screen('box'), 14, 21, 40),
                             self.BOX_TOP, name)
            after, before = r.state('after'), r.state('before')
            for item in ('model_name', 'segment_count', 'points', 'zoom'):
                self.assertEqual(after[item], before[item], (name, item))
            self.assertEqual(main_screen(r, 'after'),
                             main_screen(r, 'before'), name)
            self.assertEqual(user_files(work), ['M1', 'M2'], name)

    def test_write_protected_list_says_so_then_goes_back(self):
        r = self.run_wv(['dump before', 'disk protect', 'F9', 'dump box', 'Q',
                         'dump after'], files={'M1': line_model(50)})
        self.assertEqual(text_at(r.screen('box'), 14, 21, 40),
                         '  ディスクかファイルが保護されています！')
        self.assertEqual(main_screen(r, 'after'), main_screen(r, 'before'))

    def test_probe_file_is_not_left_behind(self):
        work = self.workdir({'M1': line_model(50)})
        self.run_wv(['F9', 'ESC', 'S-F10', 'ESC', 'F10', 'ESC'],
                    workdir=work)
        self.assertEqual(user_files(work), ['M1'])


if __name__ == '__main__':
    unittest.main()
