"""Files and names that misbehave: names that are not UTF-8, names too
long for the grid's last column, a lone Shift-JIS lead byte, a model file
of one endless token. Each still gives a readable screen, valid dumps and
a program that goes on."""
import json
import os
import unittest

from test_files import WorkdirTest, line_model, list_cell
from wvtest import text_at


class OddNames(WorkdirTest):
    def test_names_that_are_not_utf8_keep_the_dump_valid(self):
        names = [b'A\xffB', b'C\xe3\x81', b'E\x82\xa0', b'\xed\xa0\x80Z']
        work = self.workdir({})
        for name in names:
            (work / os.fsdecode(name)).write_bytes(line_model(10))
        r = self.run_wv(['F9', 'RET', 'dump loaded'], workdir=work)
        raw = (r.dumpdir / 'loaded.state.json').read_bytes()
        state = json.loads(raw.decode('utf-8'))  # strict: valid UTF-8
        self.assertEqual(state['file_list'][:4],
                         ['A\\xFFB', 'C\\xE3\\x81', 'E\\x82\\xA0',
                          '\\xED\\xA0\\x80Z'])
        # The first one was loaded under its own name.
        self.assertEqual(state['model_name'], 'A\\xFFB')
        self.assertEqual(state['segment_count'], 1)

    def test_undecodable_bytes_show_as_question_marks(self):
        # A lone lead byte of Shift-JIS (a name copied from an old disk)
        # is one character "?", not an empty cell like the end entry.
        work = self.workdir({})
        (work / os.fsdecode(b'\x81')).write_bytes(line_model(10))
        (work / os.fsdecode(b'A\xffB')).write_bytes(line_model(10))
        r = self.run_wv(['F9', 'dump list', 'RIGHT', 'dump moved', 'ESC'],
                        workdir=work)
        self.assertEqual(text_at(r.screen('list'), *list_cell(1), 3), 'A?B')
        self.assertEqual(text_at(r.screen('list'), *list_cell(2), 1), '?')
        # The highlight on it is visible.
        row, column = list_cell(2)
        self.assertEqual(r.attr('moved')[row - 1][column - 1], 'd')

    def test_long_names_are_cut_where_their_column_ends(self):
        # Entries 1..4 short, 5 of 15 cells, 6 short: the fifth column ends
        # with the row, so the fifth name shows 13 cells and the sixth
        # stays in its own cell.
        files = {f'A{i}': line_model(10) for i in range(1, 5)}
        files['B' + 'X' * 14] = line_model(10)
        files['C1'] = line_model(10)
        files['AAAAAAAAAAAAAAAAAAAA'] = line_model(10)
        r = self.run_wv(['F9', 'dump list', 'ESC'], files=files)
        screen = r.screen('list')
        # Sorted: A1 A2 A3 A4 AAAA... B... C1
        self.assertEqual(text_at(screen, *list_cell(5), 15), 'AAAAAAAAAAAAA')
        self.assertEqual(text_at(screen, *list_cell(6), 15).rstrip(),
                         'BXXXXXXXXXXXXXX')
        self.assertEqual(text_at(screen, *list_cell(7), 2), 'C1')
        self.assertEqual(screen[list_cell(6)[0] - 1][:3], '   ')
        # Nothing reached the row of the sixth name before its cell.
        self.assertEqual(text_at(screen, 4, 1, 3), '   ')


class EndlessToken(WorkdirTest):
    def test_a_sparse_file_of_gigabytes_loads_at_once(self):
        work = self.workdir({'BIG': b' 5   5   5   2 \r\n 0   0   0   '
                                    b'10   0   0 \r\n'})
        os.truncate(work / 'BIG', 8 << 30)
        r = self.run_wv(['dump start', 'F9', 'RET', 'dump loaded'],
                        args=['BIG'], workdir=work, timeout=60)
        for dump in ('start', 'loaded'):
            s = r.state(dump)
            self.assertEqual(s['model_name'], 'BIG')
            self.assertEqual(s['segment_count'], 2)
            self.assertEqual(s['points'][1:3], [[0, 0, 0], [10, 0, 0]])


if __name__ == '__main__':
    unittest.main()
