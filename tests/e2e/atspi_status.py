"""The status line as a screen reader hears it, over AT-SPI: a status bar whose name is its text.
A series is played through AT-SPI (its name put into Series Name as editable text, Play pressed by
its action), and once the play has come to its end the status bar's name says so.

    atspi_status.py <window title> <series> <expected end text>
"""
import sys
import time

import pyatspi

from atspi_common import fail, find_frame, walk

title, series, expected = sys.argv[1:4]


nodes = list(walk(find_frame(title)))
bars = [node for node in nodes if node.getRole() == pyatspi.ROLE_STATUS_BAR]
if len(bars) != 1:
    fail("%d status bars, not one" % len(bars))
bar = bars[0]
fields = [node for node in nodes if node.getRole() == pyatspi.ROLE_TEXT and
          node.name == "Series Name"]
plays = [node for node in nodes if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and
         node.name == "Play"]
if not fields or not plays:
    fail("no Series Name field or no Play button")
before = bar.name
if before.startswith(expected):
    fail("the status bar says %r before any play" % before)

fields[0].queryEditableText().setTextContents(series)
action = plays[0].queryAction()
names = [action.getName(k) for k in range(action.nActions)]
action.doAction(names.index("Press") if "Press" in names else 0)
# A play of a few frames at the window's delay; the bound is far above what it takes.
for _ in range(300):
    if bar.name.startswith(expected):
        break
    time.sleep(0.1)
if not bar.name.startswith(expected):
    fail("after the play the status bar is named %r, not %r" % (bar.name, expected))
print("ok: the status bar's name went from %r to %r" % (before, bar.name))
