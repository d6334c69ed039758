"""Exercise mode end to end: /Q with a task, the task's drawing on f･7, the
check on K with its picture, counts and success message, a missing task,
saving, and the state dump's exercise keys."""
import shutil
import unittest
from pathlib import Path

from wvtest import ROOT, WireviewTest, model_file, text_at

TASK = 'ｶﾀﾞｲ1'  # a block 80 x 40 x 60 at the origin, 12 edges
SAMPLES = ROOT / 'samples'
WHITE, RED, MAGENTA = 7, 4, 5


def task_files():
    return {TASK: (SAMPLES / TASK).read_bytes()}


def box_edges(x0, x1, y0, y1, z0, z1):
    xs, ys, zs = (x0, x1), (y0, y1), (z0, z1)
    edges = []
    for y in ys:
        for z in zs:
            edges.append(((x0, y, z), (x1, y, z)))
    for x in xs:
        for z in zs:
            edges.append(((x, y0, z), (x, y1, z)))
    for x in xs:
        for y in ys:
            edges.append(((x, y, z0), (x, y, z1)))
    return edges


def moves(frm, to):
    steps = []
    for axis, key in enumerate('XYZ'):
        d = (to[axis] - frm[axis]) // 20
        steps += [key if d > 0 else 'S-' + key] * abs(d)
    return steps


def build(edges):
    """Drawing mode on, every edge with the cursor keys and RETURN, off."""
    steps, at = ['F8'], (0, 0, 0)
    for a, b in edges:
        steps += moves(at, a) + ['RET'] + moves(a, b) + ['RET']
        at = b
    return steps + ['F8']


def colours(page):
    found = {}
    for row in page:
        for c in row:
            found[c] = found.get(c, 0) + 1
    return found


class Exercise(WireviewTest):
    def test_start_builds_nothing_and_shows_the_task_in_the_header(self):
        r = self.run_wv(['dump start'], args=['/Q', TASK], files=task_files())
        st = r.state('start')
        self.assertEqual(st['task_name'], TASK)
        self.assertEqual(st['model_name'], '')
        self.assertEqual(st['segment_count'], 0)
        self.assertEqual(st['zoom'], 1)
        for key in ('check_matched', 'check_missing', 'check_extra'):
            self.assertEqual(st[key], -1)
        screen = r.screen('start')
        self.assertEqual(text_at(screen, 1, 71, 10), '課題 ' + TASK)
        self.assertEqual(text_at(screen, 15, 71, 10), ' K  採点  ')
        self.assertEqual(r.attr('start')[14][70:80], 'c' * 10)
        self.assertEqual(set(colours(r.page('start'))), {0})

    def test_f7_draws_the_task_and_esc_returns_to_the_empty_model(self):
        r = self.run_wv(['dump before', 'F7', 'wait 1', 'wait 1', 'wait 1',
                         'dump drawing', 'ESC', 'dump after'],
                        args=['/Q', TASK], files=task_files())
        before, after = r.state('before'), r.state('after')
        self.assertEqual(text_at(r.screen('drawing'), 23, 59, 8), '第三角法')
        self.assertGreater(colours(r.page('drawing')).get(WHITE, 0), 500)
        self.assertEqual(after['segment_count'], 0)
        self.assertEqual(after['points'], before['points'])
        for key in ('yaw', 'pitch', 'zoom', 'axes_shown', 'model_extent'):
            self.assertEqual(after[key], before[key], key)
        self.assertEqual(set(colours(r.page('after'))), {0})
        self.assertEqual(text_at(r.screen('after'), 5, 71, 10), 'f･7 三角法')

    def test_p_on_the_task_drawing_writes_the_tasks_sheet(self):
        r = self.run_wv(['F7', 'wait 1', 'wait 1', 'wait 1', 'P', 'wait 1',
                         'ESC', 'dump after'],
                        args=['/Q', TASK], files=task_files())
        self.assertTrue(r.file(TASK + '.pdf').startswith(b'%PDF'))
        after = r.state('after')
        self.assertEqual(after['model_name'], '')
        self.assertEqual(after['segment_count'], 0)
        self.assertEqual(r.file(TASK), task_files()[TASK])

    def test_building_the_task_elsewhere_in_the_cube_is_all_white(self):
        # The student builds the block 20 mm further along X and Z.
        steps = build(box_edges(20, 100, 0, 40, 20, 80))
        r = self.run_wv(steps + ['dump built', 'K', 'dump check', 'X',
                                 'dump back'],
                        args=['/Q', TASK], files=task_files())
        check = r.state('check')
        self.assertEqual((check['check_matched'], check['check_missing'],
                          check['check_extra']), (12, 0, 0))
        screen = r.screen('check')
        self.assertEqual(text_at(screen, 23, 59, 8), '正解です')
        self.assertEqual(text_at(screen, 25, 30, 24).rstrip(),
                         '一致 12  不足 0  余分 0')
        found = colours(r.page('check'))
        self.assertNotIn(RED, found)
        self.assertNotIn(MAGENTA, found)
        self.assertGreater(found.get(WHITE, 0), 300)
        tune = r.state('check')['tones'][len(r.state('built')['tones']):]
        self.assertGreaterEqual(len(tune), 4)
        # Any key gives the normal picture back; X did not move anything.
        back = r.state('back')
        self.assertEqual(back['points'], r.state('built')['points'])
        self.assertEqual(r.page('back'), r.page('built'))
        self.assertEqual(text_at(r.screen('back'), 25, 30, 23),
                         '      SPACE  回転      ')
        self.assertEqual(text_at(r.screen('back'), 23, 59, 8), ' 等角図 ')

    def test_one_edge_missing_is_one_red_edge_and_the_counts(self):
        edges = box_edges(0, 80, 0, 40, 0, 60)
        r = self.run_wv(build(edges[1:]) + ['dump built', 'K', 'dump check'],
                        args=['/Q', TASK], files=task_files())
        check = r.state('check')
        self.assertEqual((check['check_matched'], check['check_missing'],
                          check['check_extra']), (11, 1, 0))
        screen = r.screen('check')
        self.assertEqual(text_at(screen, 25, 30, 24).rstrip(),
                         '一致 11  不足 1  余分 0')
        self.assertNotEqual(text_at(screen, 23, 59, 8), '正解です')
        found = colours(r.page('check'))
        self.assertGreater(found.get(RED, 0), 20)
        self.assertNotIn(MAGENTA, found)
        self.assertNotIn(RED, colours(r.page('built')))
        # No tune for a wrong answer.
        self.assertEqual(check['tones'], r.state('built')['tones'])

    def test_an_extra_edge_is_magenta(self):
        edges = box_edges(0, 80, 0, 40, 0, 60) + [((0, 0, 0), (80, 40, 0))]
        r = self.run_wv(build(edges) + ['K', 'dump check'],
                        args=['/Q', TASK], files=task_files())
        check = r.state('check')
        self.assertEqual((check['check_matched'], check['check_missing'],
                          check['check_extra']), (12, 0, 1))
        found = colours(r.page('check'))
        self.assertGreater(found.get(MAGENTA, 0), 20)
        self.assertNotIn(RED, found)

    def test_a_missing_task_gives_the_message_and_a_normal_start(self):
        r = self.run_wv(['dump message', 'wait 6', 'dump main', 'K',
                         'dump after'], args=['/Q', 'ｶﾀﾞｲ9'])
        message = r.screen('message')
        self.assertIn(' ｶﾀﾞｲ9 というファイルはありません。', message[0])
        self.assertIn(' デフォルトの立体データを表示します。', message[1])
        main = r.state('main')
        self.assertEqual(main['task_name'], '')
        self.assertEqual(main['segment_count'], 15)
        self.assertEqual(text_at(r.screen('main'), 1, 71, 10).strip(), '')
        self.assertEqual(text_at(r.screen('main'), 15, 71, 10).strip(), '')
        # K has no meaning outside exercise mode.
        after = r.state('after')
        for key in ('check_matched', 'check_missing', 'check_extra'):
            self.assertEqual(after[key], -1)
        self.assertEqual(r.page('after'), r.page('main'))

    def test_h_in_exercise_mode_changes_nothing_without_a_class_server(self):
        # H (h, ｸ) hands the model in only in the page with a class server.
        r = self.run_wv(['dump before', 'H', 'h', 'ｸ', 'dump after'],
                        args=['/Q', TASK], files=task_files())
        before, after = r.state('before'), r.state('after')
        # Only the last key typed and the time are new.
        for state in (before, after):
            for key in ('clock', 'key_code', 'key_text'):
                state.pop(key, None)
        self.assertEqual(after, before)
        self.assertEqual(r.screen('after'), r.screen('before'))
        self.assertEqual(r.page('after'), r.page('before'))

    def test_without_q_the_dump_has_no_task(self):
        r = self.run_wv(['K', 'dump main'])
        main = r.state('main')
        self.assertEqual(main['task_name'], '')
        self.assertEqual(main['check_matched'], -1)
        self.assertEqual(main['segment_count'], 15)

    def test_the_name_written_on_and_in_lower_case(self):
        r = self.run_wv(['dump start'], args=['-q' + TASK],
                        files=task_files())
        self.assertEqual(r.state('start')['task_name'], TASK)

    def test_saving_saves_the_students_model_and_keeps_the_task(self):
        edges = box_edges(0, 20, 0, 20, 0, 20)[:3]
        # f10, then key 1 (ｱ) and OK (key 60: one step up from key 1).
        r = self.run_wv(build(edges) + ['F10', 'RET', 'UP', 'RET',
                                        'dump saved'],
                        args=['/Q', TASK], files=task_files())
        self.assertEqual(r.file(TASK), task_files()[TASK])
        saved = r.file('ｱ')
        self.assertEqual(saved.split(b'\r\n')[0].split()[3], b'3')
        self.assertEqual(r.state('saved')['task_name'], TASK)


if __name__ == '__main__':
    unittest.main()
