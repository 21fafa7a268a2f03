"""What a screen reader sees of the viewer, read over AT-SPI: the window a frame, each field named
after its label and linked to it, the buttons focusable push buttons, and the picture an image
named for what it shows. Then Show is pressed through AT-SPI's own action, with the file name put
into PGM Name through AT-SPI's editable text, and the picture's name follows.

    atspi_check.py <window title> <file to show, without .PGM> <its expected image name>
"""
import sys
import time

import pyatspi

from atspi_common import fail, find_frame, walk

title, show, expected_image = sys.argv[1:4]


frame = find_frame(title)
if frame.getRole() != pyatspi.ROLE_FRAME:
    fail("the window is a %s, not a frame" % frame.getRoleName())
nodes = list(walk(frame))

fields = {}
for node in nodes:
    if node.getRole() == pyatspi.ROLE_TEXT:
        labels = []
        for relation in node.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                labels += [relation.getTarget(k).name for k in range(relation.getNTargets())]
        fields[node.name] = (node, labels)
for name, label in (("Series Name", "Series Name:"), ("Delay (ms)", "Delay (ms):"),
                    ("PGM Name", "PGM Name:")):
    if name not in fields:
        fail("no text field named %r; fields: %r" % (name, sorted(fields)))
    if fields[name][1] != [label]:
        fail("field %r is labelled by %r, not %r" % (name, fields[name][1], label))
print("ok: three text fields named after their labels, with the label relation")

buttons = {}
for node in nodes:
    if node.getRole() == pyatspi.ROLE_PUSH_BUTTON:
        buttons[node.name] = node
for name in ("Play", "Stop", "Show"):
    if name not in buttons:
        fail("no push button %r; buttons: %r" % (name, sorted(buttons)))
    if not buttons[name].getState().contains(pyatspi.STATE_FOCUSABLE):
        fail("button %r cannot take the focus" % name)
print("ok: Play, Stop and Show are focusable push buttons")

# The histogram and the colour bar are images too, hidden until asked for: the picture is the one
# image on screen.
images = [node for node in nodes if node.getRole() == pyatspi.ROLE_IMAGE and
          node.getState().contains(pyatspi.STATE_SHOWING)]
if len(images) != 1:
    fail("%d images, not one" % len(images))
picture = images[0]

field = fields["PGM Name"][0]
field.queryEditableText().setTextContents(show)
action = buttons["Show"].queryAction()
names = [action.getName(k) for k in range(action.nActions)]
press = names.index("Press") if "Press" in names else 0
action.doAction(press)
for _ in range(50):
    if picture.name == expected_image:
        break
    time.sleep(0.1)
if picture.name != expected_image:
    fail("the picture is named %r, not %r" % (picture.name, expected_image))
print("ok: Show pressed over AT-SPI; the picture is an image named %r" % picture.name)
