"""The main loop end to end: the spin started and turned with SPACE and
stopped with ESC, the keys that are off during a spin, and quitting with
STOP or SHIFT+ESC through the shrinking picture."""
import struct
import unittest

from wvtest import WireviewTest, text_at

BLANK_SCREEN = [' ' * 80] * 25
SPIN_HINT = ' ' * 28 + 'SPACE  回転方向変更' + ' ' * 28


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


def shrink(zoom):
    """Zooms of the quit animation's frames from zoom."""
    zooms = []
    while True:
        zoom = f32(zoom * f32(0.9))
        zooms.append(zoom)
        if not zoom > f32(0.1):
            return zooms


def clicks(zooms):
    return [[float(round(1200 / z)), 0.2] for z in zooms]


def new_tones(before, after):
    return after['tones'][len(before['tones']):]


class Spin(WireviewTest):
    def test_space_five_times_turns_through_the_four_directions(self):
        steps = []
        for i in range(1, 6):
            steps += ['SPACE', f'dump d{i}']
        r = self.run_wv(steps)
        directions = [r.state(f'd{i}')['spin_direction'] for i in range(1, 6)]
        self.assertEqual(directions, [1, 2, 3, 4, 1])
        self.assertEqual(r.state('d5')['tones'].count([1000.0, 1]), 5)
        self.assertEqual(r.status, 0)

    def test_spin_hides_the_menu_and_shows_its_hints(self):
        r = self.run_wv(['SPACE', '@1 dump arrow'])
        screen, attr = r.screen('arrow'), r.attr('arrow')
        for row in range(2, 23):
            self.assertEqual(screen[row - 1], ' ' * 80, row)
        self.assertEqual(text_at(screen, 23, 59, 8), '   →   ')
        self.assertEqual(attr[22][58:66], '6' * 8)
        self.assertEqual(text_at(screen, 25, 1, 5), ' ESC ')
        self.assertEqual(attr[24][:5], 'c' * 5)
        self.assertEqual(text_at(screen, 25, 6, 75), SPIN_HINT)
        self.assertEqual(attr[24][5:], 'f' * 75)

    def test_yaw_355_spinning_right_comes_to_0(self):
        # Start at 45: 62 steps to the right reach 355, the next one 0.
        r = self.run_wv(['SPACE', '@62 dump at355', '@1 dump at0'])
        self.assertEqual(r.state('at355')['yaw'], 355)
        self.assertEqual(r.state('at0')['yaw'], 0)
        self.assertEqual(r.state('at0')['pitch'], 35)

    def test_during_a_spin_function_cursor_and_stop_keys_do_nothing(self):
        r = self.run_wv(['dump idle', 'SPACE', 'dump spin', 'F1', 'UP', 'STOP',
                         'F3', 'dump keys', 'ESC', 'dump stopped'])
        idle, spin = r.state('idle'), r.state('spin')
        keys, stopped = r.state('keys'), r.state('stopped')
        self.assertEqual(keys['zoom'], idle['zoom'])
        self.assertEqual(keys['pitch'], 35)
        self.assertEqual(keys['spin_direction'], 1)
        self.assertEqual(new_tones(spin, keys), [])
        # ESC stops the spin with a low tone and brings the menu back; the
        # keys pressed during the spin are not served later.
        self.assertEqual(new_tones(keys, stopped), [[100.0, 1]])
        self.assertEqual(stopped['spin_direction'], 0)
        self.assertEqual(stopped['zoom'], idle['zoom'])
        self.assertEqual(stopped['pitch'], 35)
        screen, attr = r.screen('stopped'), r.attr('stopped')
        self.assertEqual(text_at(screen, 3, 1, 10), 'f･1 拡大  ')
        self.assertEqual(text_at(screen, 13, 71, 10), 'f10 保存  ')
        self.assertEqual(text_at(screen, 25, 1, 80),
                         ' ' * 29 + '      SPACE  回転      ' + ' ' * 28)
        self.assertEqual(attr[24], 'f' * 80)
        self.assertEqual(r.status, 0)

    def test_keys_work_again_after_esc(self):
        r = self.run_wv(['SPACE', 'ESC', 'dump stopped', 'F1', 'dump zoomed'])
        self.assertEqual(f32(r.state('zoomed')['zoom']),
                         f32(r.state('stopped')['zoom'] * f32(1.1)))

    def test_esc_while_idle_without_shift_does_nothing(self):
        r = self.run_wv(['dump a', 'ESC', 'dump b'])
        self.assertEqual(r.state('b')['tones'], r.state('a')['tones'])
        self.assertEqual(r.screen('b'), r.screen('a'))
        self.assertEqual(r.state('b')['frames'], r.state('a')['frames'])


class Quit(WireviewTest):
    def assert_quit(self, r, before, zoom, other_frames=0):
        """The picture shrank frame by frame from zoom, the screen was
        cleared and the program ended with status 0."""
        final = r.state('final')
        zooms = shrink(zoom)
        self.assertEqual(r.status, 0)
        self.assertEqual(final['frames'] - before['frames'],
                         other_frames + len(zooms))
        self.assertEqual(f32(final['zoom']), zooms[-1])
        self.assertLessEqual(final['zoom'], 0.1)
        self.assertEqual(new_tones(before, final)[-len(zooms):], clicks(zooms))
        self.assertEqual(r.screen('final'), BLANK_SCREEN)
        self.assertEqual(r.attr('final'), ['0' * 80] * 25)
        self.assertEqual(final['axes_shown'], 0)
        self.assertEqual(final['drawing_mode'], 0)

    def test_stop_while_idle_quits(self):
        r = self.run_wv(['dump before', 'STOP', 'dump never'])
        self.assert_quit(r, r.state('before'), 2.875)
        self.assertFalse((r.dumpdir / 'never.state.json').exists())
        # The monitor is left empty: no trace of the last shrunken frame.
        page = r.page('final')
        self.assertFalse(any(v for row in page for v in row))

    def test_shift_esc_while_idle_quits(self):
        r = self.run_wv(['dump before', 'S-ESC'])
        self.assert_quit(r, r.state('before'), 2.875)
        self.assertEqual(new_tones(r.state('before'), r.state('final'))[0],
                         [clicks(shrink(2.875))[0][0], 0.2])

    def test_shift_esc_during_a_spin_stops_it_then_quits(self):
        r = self.run_wv(['SPACE', 'dump before', 'S-ESC'])
        before = r.state('before')
        # The pass that reads ESC still makes its spin frame.
        self.assert_quit(r, before, 2.875, other_frames=1)
        self.assertEqual(new_tones(before, r.state('final'))[0], [100.0, 1])
        self.assertEqual(r.state('final')['spin_direction'], 0)

    def test_stop_during_a_spin_does_nothing(self):
        r = self.run_wv(['SPACE', 'STOP', 'dump after'])
        self.assertEqual(r.state('after')['spin_direction'], 1)
        self.assertNotEqual(r.screen('final'), BLANK_SCREEN)

    def test_stop_during_a_view_turn_quits(self):
        r = self.run_wv(['dump before', 'F3', '@3 STOP'])
        before, final = r.state('before'), r.state('final')
        # Three frames of the turn to the front view, then the shrinking.
        self.assertEqual((final['yaw'], final['pitch']), (30, 20))
        self.assertEqual(new_tones(before, final)[:3], [[417.0, 0.2]] * 3)
        zooms = shrink(2.875)
        self.assertEqual(final['frames'] - before['frames'], 3 + len(zooms))
        self.assertEqual(r.screen('final'), BLANK_SCREEN)
        self.assertEqual(r.status, 0)


if __name__ == '__main__':
    unittest.main()
