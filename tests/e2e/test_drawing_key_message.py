"""The message of P on the third-angle display goes when SHIFT+P lays the
views out again: it spoke of the picture before."""
import unittest

from wvtest import WireviewTest, text_at

THIRD_ANGLE_WAITS = ['F7', 'wait 1', 'wait 1', 'wait 1']


class DrawingKeyMessage(WireviewTest):
    def test_shift_p_blanks_what_p_said(self):
        r = self.run_wv(THIRD_ANGLE_WAITS + ['dump before', 'P', 'dump said',
                                             'S-P', 'dump first', 'S-P',
                                             'dump third'])
        self.assertIn('wireview.pdf', r.screen('said')[23])
        for name in ('first', 'third'):
            with self.subTest(dump=name):
                self.assertEqual(r.screen(name)[23], r.screen('before')[23])
                self.assertEqual(r.screen(name)[23].strip(), '')
        self.assertEqual(text_at(r.screen('first'), 23, 59, 8), '第一角法')
        self.assertEqual(text_at(r.screen('third'), 23, 59, 8), '第三角法')


if __name__ == '__main__':
    unittest.main()
