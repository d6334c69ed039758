"""The main screen after start-up: header, title, the ten function-key
labels, the bottom bar and the view label, and keys taken away by /F."""
import unittest

from wvtest import WireviewTest, model_file, text_at

# (row, column, colour, text) of every function-key label, f･1 .. f10.
LABELS = [
    (3, 1, 'b', 'f･1 拡大  '), (5, 1, 'b', 'f･2 縮小  '),
    (8, 1, 'd', 'f･3 正面  '), (10, 1, 'd', 'f･4 平面  '),
    (12, 1, 'd', 'f･5 右側面'), (3, 71, 'd', 'f･6 等角図'),
    (5, 71, 'd', 'f･7 三角法'), (8, 71, 'e', 'f･8 作図  '),
    (11, 71, 'f', 'f･9 呼出  '), (13, 71, 'f', 'f10 保存  '),
]
IDLE_HINT = '      SPACE  回転      '


def cells(text):
    return len(text.encode('cp932'))


class StartScreen(WireviewTest):
    def test_no_switches_show_header_all_labels_and_the_idle_hint(self):
        r = self.run_wv(['dump start'])
        screen, attr, st = r.screen('start'), r.attr('start'), r.state('start')
        # Header: the whole row in reverse cyan, the 52-cell title from
        # column 13, no model name.
        self.assertEqual(attr[0][:70], 'b' * 70)
        self.assertEqual(cells(st['title_text']), 52)
        self.assertIn('2.1A', st['title_text'])
        self.assertEqual(text_at(screen, 1, 13, 52), st['title_text'])
        self.assertEqual(st['model_name'], '')
        self.assertEqual(text_at(screen, 1, 71, 10), ' ' * 10)
        for row, column, colour, text in LABELS:
            with self.subTest(label=text):
                self.assertEqual(text_at(screen, row, column, 10), text)
                self.assertEqual(attr[row - 1][column - 1:column + 9],
                                 colour * 10)
        # Bottom bar in reverse white with the idle hint from column 30.
        self.assertEqual(attr[24], 'f' * 80)
        self.assertEqual(text_at(screen, 25, 30, 23), IDLE_HINT)
        self.assertEqual(text_at(screen, 25, 1, 29), ' ' * 29)
        # After the first pass of the main loop: the isometric label.
        self.assertEqual(text_at(screen, 23, 59, 8), ' 等角図 ')
        self.assertEqual(attr[22][58:66], 'e' * 8)
        self.assertEqual((st['yaw'], st['pitch'], st['zoom']), (45, 35, 2.875))
        self.assertEqual(r.status, 0)

    def test_f9_taken_away_has_no_label_and_does_nothing(self):
        r = self.run_wv(['dump before', 'F9', 'dump after'], args=['/F9'])
        screen, attr = r.screen('before'), r.attr('before')
        self.assertEqual(text_at(screen, 11, 71, 10), ' ' * 10)
        self.assertEqual(attr[10][70:80], '0' * 10)
        for row, column, _, text in LABELS:
            if text.startswith('f･9'):
                continue
            self.assertEqual(text_at(screen, row, column, 10), text)
        self.assertEqual(r.screen('after'), screen)
        self.assertEqual(r.state('after')['tones'], r.state('before')['tones'])
        self.assertEqual(r.state('after')['frames'], r.state('before')['frames'])

    def test_f1_f2_take_away_both_zoom_keys(self):
        r = self.run_wv(['dump before', 'F1', 'F2', 'dump after'],
                        args=['/F1', '/F2'])
        screen = r.screen('before')
        self.assertEqual(text_at(screen, 3, 1, 10), ' ' * 10)
        self.assertEqual(text_at(screen, 5, 1, 10), ' ' * 10)
        self.assertEqual(text_at(screen, 8, 1, 10), 'f･3 正面  ')
        before, after = r.state('before'), r.state('after')
        self.assertEqual(after['zoom'], before['zoom'])
        self.assertEqual(after['frames'], before['frames'])

    def test_model_from_the_command_line_is_named_in_the_header(self):
        cube = model_file((40, 40, 20), [(0, 0, 0, 80, 0, 0),
                                         (0, 0, 0, 0, 80, 40)])
        r = self.run_wv(['dump start'], args=['cube'], files={'CUBE': cube})
        screen, attr = r.screen('start'), r.attr('start')
        self.assertEqual(r.state('start')['model_name'], 'CUBE')
        self.assertEqual(text_at(screen, 1, 71, 4), 'CUBE')
        self.assertEqual(attr[0][70:74], 'eeee')

    def test_model_without_positive_coordinates_is_shown_at_zoom_one(self):
        flat = model_file((0, 0, 0), [(0, 0, 0, -50, -20, 0)])
        r = self.run_wv(['dump start'], args=['flat'], files={'FLAT': flat})
        st = r.state('start')
        self.assertEqual(st['model_extent'], 0)
        self.assertEqual(st['zoom'], 1)


class Restart(WireviewTest):
    def test_restart_after_an_error_replays_the_tune_and_zooms_in_again(self):
        # A disk error in f･9 ends in the error handler; a key resumes at the
        # restart point with the model and the view kept.
        r = self.run_wv(['dump start', 'disk out', 'F9', 'dump box', 'Q',
                         'dump after'])
        start, box, after = r.state('start'), r.state('box'), r.state('after')
        # The same sounds and frames as at the start: the tune, then the
        # zoom-in with a click a frame, then the frame at the zoom.
        self.assertEqual(after['tones'][len(box['tones']):], start['tones'])
        self.assertEqual(after['frames'] - box['frames'], start['frames'])
        self.assertEqual(start['frames'] % 2, 0)
        # The page flag was inverted before the frames, so after as many
        # frames as at the start it names the other page.
        self.assertEqual(after['shown_page'], 1 - start['shown_page'])
        for key in ('yaw', 'pitch', 'zoom', 'points', 'spin_direction'):
            self.assertEqual(after[key], start[key], key)
        screen = r.screen('after')
        for row, column, _, text in LABELS:
            self.assertEqual(text_at(screen, row, column, 10), text)
        self.assertEqual(text_at(screen, 25, 30, 23), IDLE_HINT)
        self.assertEqual(r.status, 0)


if __name__ == '__main__':
    unittest.main()
