"""Disk faults during every file operation: the disk taken out, write-
protected or full before the probe of each file screen, while the load list
is up, and just before a load, a save and a delete. Each fault gives the
no-disk message where the program has one and the rebuilt main screen, or
leaves the operation working where the fault does not touch it; the model
in memory stays as it was and no probe, temporary or half-written file is
left on the disk. Every fault that stops an operation says so in the box
of the no-disk message, with the text of its kind."""
import os
import unittest

from test_files import WorkdirTest, line_model, main_screen
from wvtest import text_at

FAULT_STEPS = {'out': ('disk out', 'disk in'),
               'protect': ('disk protect', 'disk unprotect'),
               'full': ('disk full', 'disk free')}

# The steps of each operation with F where the fault is set. The model M1
# is on screen; M2 is the second entry of the list.
OPERATIONS = {
    'probe of the load list': ['F', 'F9'],
    'probe of the save list': ['F', 'F10'],
    'probe of the delete list': ['F', 'S-F10'],
    'load list': ['F9', 'F', 'RIGHT', 'ESC'],
    'load': ['F9', 'RIGHT', 'F', 'RET'],
    # The name ｱｱ, then ＯＫ (↑ from the first key).
    'save': ['F10', 'RET', 'RET', 'F', 'UP', 'RET'],
    'delete': ['S-F10', 'RIGHT', 'RET', 'F', 'Y'],
}

# What each fault does to each operation: "message" (the fault's message
# in the no-disk box, then the main screen) or "works" (the fault does not
# touch the operation).
OUTCOMES = {
    'out': {op: 'message' for op in OPERATIONS} | {'load list': 'works'},
    'protect': {op: 'message' for op in OPERATIONS} | {
        'load list': 'works', 'load': 'works'},
    'full': {op: 'works' for op in OPERATIONS} | {'save': 'message'},
}
ERROR_OF = {'out': 71, 'protect': 70, 'full': 61}
# The two lines of each fault's message (rows 14 and 15 from column 21).
MESSAGES = {
    'out': ('  フロッピーディスクが入っていません！　',
            '    ディスクを入れて、何かキーを押す。  '),
    'protect': ('  ディスクかファイルが保護されています！',
                '     保護を外して、何かキーを押す。     '),
    'full': ('        ディスクがいっぱいです！        ',
             '     空きを作って、何かキーを押す。     '),
}


def directory(path):
    """Every entry of the directory, hidden ones included."""
    return sorted(p.name for p in path.iterdir())


class DiskFaults(WorkdirTest):
    def run_case(self, fault, operation):
        set_fault, clear_fault = FAULT_STEPS[fault]
        work = self.workdir({'M1': line_model(50), 'M2': line_model(70)})
        steps = [set_fault if s == 'F' else s for s in OPERATIONS[operation]]
        # A key for the message, the disk made good, ESC out of a screen
        # the operation left open. (The form of the dumps is checked
        # elsewhere; here only their content matters.)
        r = self.run_wv(['dump before'] + steps +
                        ['dump during', 'Q', clear_fault, 'ESC',
                         'dump after'], args=['M1'], workdir=work,
                        check=False)
        return r, directory(work)

    def test_every_fault_during_every_operation(self):
        for fault, outcomes in OUTCOMES.items():
            for operation, outcome in outcomes.items():
                with self.subTest(fault=fault, operation=operation):
                    r, files = self.run_case(fault, operation)
                    self.check_outcome(fault, operation, outcome, r, files)

    def check_outcome(self, fault, operation, outcome, r, files):
        before, after = r.state('before'), r.state('after')
        during = r.screen('during')
        self.assertEqual(r.status, 0)
        if outcome == 'message':
            top, bottom = MESSAGES[fault]
            self.assertEqual(text_at(during, 14, 21, 40), top)
            self.assertEqual(text_at(during, 15, 21, 40), bottom)
        else:
            self.assertNotIn('押す', '\n'.join(during))
        if outcome == 'works':
            self.check_operation_done(operation, r, files)
            return
        self.assertEqual(r.state('during')['error_code'], ERROR_OF[fault])
        self.assertEqual(main_screen(r, 'after'), main_screen(r, 'before'))
        for item in ('model_name', 'segment_count', 'points', 'zoom',
                     'markers'):
            self.assertEqual(after[item], before[item], item)
        # Nothing written, nothing removed, nothing left behind.
        self.assertEqual(files, ['M1', 'M2'])

    def check_operation_done(self, operation, r, files):
        after = r.state('after')
        self.assertEqual(after['error_code'], 0)
        # Rows 2..25: the menu and status line as before.
        self.assertEqual(main_screen(r, 'after')[1:],
                         main_screen(r, 'before')[1:])
        if operation == 'load':
            self.assertEqual(text_at(r.screen('after'), 1, 71, 2), 'M2')
            self.assertEqual(after['points'][1:], [[0, 0, 0], [70, 0, 0]])
        else:
            self.assertEqual(after['model_name'], 'M1')
            self.assertEqual(after['points'], r.state('before')['points'])
        self.assertEqual(files, ['M1'] if operation == 'delete'
                         else ['M1', 'M2'])


class RemovedDirectory(WorkdirTest):
    """The current directory is removed under the program (as when the
    folder of a USB stick is deleted): every file screen says the folder
    has gone and the main screen comes back with the model as it was."""
    TOP = '  ファイルかフォルダが見つかりません！  '
    BOTTOM = '            何かキーを押す。            '

    def test_every_file_screen_says_the_folder_has_gone(self):
        for key in ('F9', 'F10', 'S-F10'):
            with self.subTest(key=key):
                work = self.workdir({})
                r = self.run_wv(['dump before', key, 'dump box', 'Q',
                                 'dump after'], workdir=work,
                                in_child=lambda: os.rmdir(os.getcwd()))
                self.assertEqual(r.status, 0)
                box = r.screen('box')
                self.assertEqual(text_at(box, 14, 21, 40), self.TOP)
                self.assertEqual(text_at(box, 15, 21, 40), self.BOTTOM)
                self.assertEqual(r.state('box')['error_code'], 53)
                self.assertEqual(main_screen(r, 'after'),
                                 main_screen(r, 'before'))
                self.assertEqual(r.state('after')['points'],
                                 r.state('before')['points'])


if __name__ == '__main__':
    unittest.main()
