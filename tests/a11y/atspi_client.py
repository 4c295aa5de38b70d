#!/usr/bin/python3
"""The editor as a screen reader sees it, through AT-SPI.

Started by tests/scripts/atspi_test.sh inside a session bus and a virtual display: it starts the
editor, finds its window's content, and for each page and sub-page walks the content's children and
checks every control's role, name, states and value against the tables below. It works controls
through AT-SPI as a screen reader's user does (a bank pressed, the tempo set through the Value
interface, pages and controllers chosen) and checks what the editor then shows, and it follows the
focus events as Tab moves and, under a window manager (Debian's metacity), as each kind of window
over the editor closes. With --dump it prints what it finds instead, in the tables' form.
Ends with status 0 when everything held, 1 otherwise, naming each fault.
"""
import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

EDITOR, WORK = sys.argv[1], sys.argv[2]
DUMP = "--dump" in sys.argv
FAULTS = []

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_tables import VIEWS  # noqa: E402


def pump(seconds):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.01)


def look(condition, seconds=20):
    """The condition's answer once it has one, tried again until the bound: a try the editor's
    bus could not answer (busy, or an object gone in between) is one more try."""
    end = time.monotonic() + seconds
    while True:
        try:
            found = condition()
        except GLib.Error:
            found = None
        if found or time.monotonic() >= end:
            return found
        pump(0.1)


def wait_for(what, condition, seconds=20):
    found = look(condition, seconds)
    if not found:
        FAULTS.append("timed out waiting for " + what)
    return found


def fault(text):
    FAULTS.append(text)
    print("FAULT: " + text, flush=True)


def children(node):
    """The node's children, each read from the editor afresh when asked of (the client's copy of
    an object made since the copy of the one above it was read again may be of a tree the editor
    has swapped away): a tree walked from a node read afresh is the editor's tree as it is now."""
    found = [node.get_child_at_index(i) for i in range(node.get_child_count())]
    for child in found:
        if child is not None:
            Atspi.Accessible.clear_cache(child)
    return found


def descendants(node):
    for child in children(node):
        # None: a child gone while the editor swaps its tree.
        if child is not None:
            yield child
            yield from descendants(child)


# The editor names itself to the toolkit by its application id: the accessibility's application and
# the windows' class are both that name.
APP_ID = "org.zq7editor.Editor"


def find_editor():
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        if app and app.get_name() == APP_ID:
            return app
    return None


def find_content(app):
    for frame in children(app):
        if frame and frame.get_role() == Atspi.Role.FRAME and "ZQ7+ Editor" in (frame.get_name() or ""):
            for node in descendants(frame):
                if node.get_role() == Atspi.Role.DRAWING_AREA:
                    return node
    return None


def states_of(node):
    states = node.get_state_set()
    text = ""
    if states.contains(Atspi.StateType.CHECKED):
        text += "c"
    if states.contains(Atspi.StateType.SELECTED):
        text += "s"
    if not states.contains(Atspi.StateType.SENSITIVE):
        text += "i"
    if states.contains(Atspi.StateType.FOCUSABLE):
        text += "f"
    return text


def shown_text(node):
    if node.get_role() not in (Atspi.Role.SPIN_BUTTON, Atspi.Role.LABEL, Atspi.Role.ENTRY):
        return None
    return Atspi.Text.get_text(node, 0, -1) if "Text" in node.get_interfaces() else None


def walk(content):
    """Every object of the content, each after the one that holds it and marked once for each above
    it, as the tables have them."""
    Atspi.Accessible.clear_cache(content)
    rows = []

    def visit(node, depth):
        for child in children(node):
            rows.append(("> " * depth + child.get_role_name(), child.get_name(), states_of(child),
                         shown_text(child)))
            visit(child, depth + 1)
    visit(content, 0)
    return rows


def now_named(content, name, role=None):
    """The object of the name in the tree as the editor holds it now, read again whole (the copy
    the client keeps may be one the editor has swapped away since), or None."""
    Atspi.Accessible.clear_cache(content)
    for node in descendants(content):
        if node.get_name() == name and (role is None or node.get_role() == role):
            return node
    return None


def named(content, name, role=None):
    """The object of the name, looked for again while the editor is swapping its tree: only
    none at all is a fault."""
    node = look(lambda: now_named(content, name, role))
    if not node:
        fault("nothing is named %r" % name)
    return node


def wait_named(what, content, name, role, holds, seconds=20):
    """Waits for the object of the name to hold, found again on each try."""
    return wait_for(what, lambda: (lambda node: node if node and holds(node) else None)(
        now_named(content, name, role)), seconds)


def text_of(content, name):
    node = named(content, name)
    return Atspi.Text.get_text(node, 0, -1) if node else None


def check_parents(view, content):
    """Each object names the one that holds it as its parent, and its place there as its index: a
    screen reader going up from a control reads tab > panel > control."""
    def visit(node):
        for index, child in enumerate(children(node)):
            parent = child.get_parent()
            if parent != node or child.get_index_in_parent() != index:
                fault("%s: %s %r stands at %d of %r, says %r at %d" % (
                    view, child.get_role_name(), child.get_name(), index, node.get_name(),
                    parent.get_name() if parent else None, child.get_index_in_parent()))
            elif not child.get_state_set().contains(Atspi.StateType.SHOWING):
                fault("%s: %r is in the tree but not showing" % (view, child.get_name()))
            visit(child)
    visit(content)


def chain_of(node):
    """The roles and names from the object up to the window's content."""
    chain = []
    while node is not None and node.get_role() != Atspi.Role.DRAWING_AREA:
        chain.append((node.get_role_name(), node.get_name()))
        node = node.get_parent()
    return chain


def check_view(view, content):
    if not DUMP:
        check_parents(view, content)
    rows = walk(content)
    if DUMP:
        print("VIEWS[%r] = [" % view)
        for row in rows:
            print("    %r," % (row,))
        print("]", flush=True)
        return
    expected = VIEWS.get(view)
    if expected is None:
        fault("no table for %s" % view)
        return
    if len(rows) != len(expected):
        fault("%s: %d children, the table has %d" % (view, len(rows), len(expected)))
    for got, want in zip(rows, expected):
        if got[:3] != want[:3] or (want[3] is not None and got[3] != want[3]):
            fault("%s: %r where the table has %r" % (view, got, want))


def find_named(root, role, name):
    for node in descendants(root):
        if node.get_role() == role and node.get_name() == name:
            return node
    return None


def labels_of(node, relation_type=Atspi.RelationType.LABELLED_BY):
    """The names of the objects the node's relations of the type point at: its labels, by default."""
    names = []
    for relation in node.get_relation_set():
        if relation.get_relation_type() == relation_type:
            names += [(relation.get_target(i).get_role_name(), relation.get_target(i).get_name())
                      if relation_type != Atspi.RelationType.LABELLED_BY else relation.get_target(i).get_name()
                      for i in range(relation.get_n_targets())]
    return names


def check_program_list(app, content):
    """A memory's program list, opened through the accessibility, is named after its control."""
    node = named(content, "Memory 2 program", Atspi.Role.COMBO_BOX)
    if not node:
        return
    press(node)
    if wait_for("the list of programs named after its control",
                lambda: find_named(app, Atspi.Role.MENU, "Memory 2 program")):
        # The list takes the keyboard once it is up: Escape until it has gone.
        def closed():
            subprocess.run(["xdotool", "key", "Escape"], check=False)
            pump(0.3)
            return not find_named(app, Atspi.Role.MENU, "Memory 2 program")
        wait_for("the list closed", closed)


def check_preferences():
    """Preferences is a dialog whose MIDI port lists are labelled by their captions."""
    window = subprocess.run(["xdotool", "search", "--name", "ZQ7\\+ Editor"], capture_output=True,
                            text=True).stdout.split()
    if window:
        subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], check=False)
    subprocess.run(["xdotool", "key", "--delay", "100", "alt+e", "e"], check=False)

    def shown():
        app = find_editor()
        return app and find_named(app, Atspi.Role.DIALOG, "Preferences")
    dialog = wait_for("the Preferences dialog", shown)
    if not dialog:
        app = find_editor()
        fault("the windows are %r" % [(w.get_role_name(), w.get_name()) for w in children(app)] if app else [])
        return
    lists = [node for node in descendants(dialog) if node.get_role() == Atspi.Role.COMBO_BOX]
    if sorted(labels_of(node) for node in lists) != [["MIDI In:"], ["MIDI Out:"]]:
        fault("the port lists are labelled %r" % [labels_of(node) for node in lists])
    cancel = find_named(dialog, Atspi.Role.PUSH_BUTTON, "Cancel")
    if cancel:
        press(cancel)
    wait_for("Preferences closed", lambda: not shown())


def editor_windows_shown():
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", APP_ID], capture_output=True,
                           text=True).stdout.split()
    return len(found)


def check_tooltip(content, name, text):
    """The control's description is its tooltip's text, and the pointer held over it shows the
    tooltip (a window of the editor's own; the toolkit keeps tooltips out of the tree)."""
    node = named(content, name)
    if not node:
        return
    if Atspi.Accessible.get_description(node) != text:
        fault("%s is described as %r" % (name, Atspi.Accessible.get_description(node)))
    before = editor_windows_shown()
    box = Atspi.Component.get_extents(node, Atspi.CoordType.SCREEN)
    for dx in (4, 8):
        subprocess.run(["xdotool", "mousemove", str(box.x + dx), str(box.y + box.height // 2)], check=False)
        pump(0.2)
    wait_for("the tooltip of " + name, lambda: editor_windows_shown() > before, 10)
    subprocess.run(["xdotool", "mousemove", "0", "0"], check=False)
    wait_for("the tooltip gone", lambda: editor_windows_shown() == before, 10)


def press(node):
    if ("Action" not in node.get_interfaces() or Atspi.Action.get_n_actions(node) < 1
            or not Atspi.Action.do_action(node, 0)):
        fault("%s could not be pressed" % node.get_name())


def checked(node):
    return node.get_state_set().contains(Atspi.StateType.CHECKED) or node.get_state_set().contains(
        Atspi.StateType.SELECTED)


def source_name(event):
    """The name of an event's object, or what the bus answered when it could not be read: the
    event is kept, not lost in the listener."""
    try:
        return event.source.get_name()
    except GLib.Error as error:
        return "(unread: %s)" % error.message


class FocusWatch:
    """The focus events of the editor's controls, as a screen reader hears them: of the content's
    objects (its controls, the tabs in its tab lists, the content itself) in heard, of any other
    (a dialog's, a menu's) in elsewhere. An event whose object could not be read (a menu's item of
    a window gone by now) is in unread, with what the bus answered."""

    def __init__(self):
        self.heard = []
        self.elsewhere = []
        self.unread = []
        self.listener = Atspi.EventListener.new(self.on_focus)
        self.listener.register("object:state-changed:focused")

    def on_focus(self, event):
        if event.detail1 != 1:
            return
        node, inside = event.source, False
        try:
            for _ in range(16):
                if node is None:
                    break
                if node.get_role() == Atspi.Role.DRAWING_AREA:
                    inside = True
                    break
                node = node.get_parent()
            name = event.source.get_name()
        except GLib.Error as error:
            self.unread.append((event.type, error.message))
            return
        (self.heard if inside else self.elsewhere).append((event.type, name))

    def clear(self):
        self.heard.clear()
        self.elsewhere.clear()
        self.unread.clear()

    def stop(self):
        self.listener.deregister("object:state-changed:focused")


# Set while a window manager runs: the editor's window is then activated through it, as a user's
# click on it would, not given the keyboard behind its back.
WINDOW_MANAGER = []


def xdo_keys(*keys):
    """Keys to the editor's window, which is given the keyboard first (nothing when it has it)."""
    window = subprocess.run(["xdotool", "search", "--name", " - ZQ7\\+ Editor$"], capture_output=True,
                            text=True).stdout.split()
    if window:
        how = "windowactivate" if WINDOW_MANAGER else "windowfocus"
        subprocess.run(["xdotool", how, "--sync", window[0]], check=False, stderr=subprocess.DEVNULL)
    if keys:
        subprocess.run(["xdotool", "key", "--delay", "150"] + list(keys), check=False)


def keys_to_shown(*keys):
    """Keys to whatever window has the keyboard (a dialog, a menu)."""
    subprocess.run(["xdotool", "key", "--delay", "150"] + list(keys), check=False)


def focus_to(content, name):
    """The control of the name takes the keyboard's focus, as a screen reader's user gives it, the
    editor's window having the keyboard."""
    xdo_keys()
    node = named(content, name)
    if node and not Atspi.Component.grab_focus(node):
        fault("%s took no focus" % name)
    def focused():
        # The states as they are now, not as the client last heard them.
        Atspi.Accessible.clear_cache(content)
        return focused_name(content) == name
    wait_for(name + " focused", focused, 10)


def focused_name(content):
    for node in descendants(content):
        if node.get_state_set().contains(Atspi.StateType.FOCUSED):
            return node.get_name()
    return None


def check_focus_comes_back(watch, what, opened, open_it, close_it, control):
    """After what closes, the focus is heard once, of the control that holds it, and of nothing
    else of the editor's window. The window manager gives the window the keyboard back, as a
    desktop's does once a window over it closes. The client hears the toolkit's focus event and
    its state change alike, each object's focus twice in a row, as for the toolkit's own widgets:
    those are one announcement. Answers the names heard of the other window while it was up."""
    watch.clear()
    open_it()
    shown = wait_for(what + " shown", opened)
    if not shown:
        app = find_editor()
        fault("the windows are %r" % [(w.get_role_name(), w.get_name()) for w in children(app)] if app else [])
        return []
    if is_window_over(shown):
        wait_for(what + " given the keyboard", lambda: holds_keyboard(opened()))
    pump(0.5)
    heard_over = [name for _, name in watch.elsewhere]
    watch.clear()
    close_it()
    wait_for(what + " closed", lambda: not opened())
    wait_for("a focus event after " + what, lambda: watch.heard, 10)
    pump(1.0)
    names = [name for _, name in watch.heard]
    said = [name for i, name in enumerate(names) if i == 0 or names[i - 1] != name]
    if said != [control]:
        fault("after %s the focus was heard as %r, not once as %r (elsewhere %r, unread %r; %s)" % (
            what, watch.heard, control, watch.elsewhere, watch.unread, keyboard_holder()))
    return heard_over


def keyboard_holder():
    """Which window has the keyboard, as the window system says, and which control, as the
    editor's tree says: what a missing focus event is read against."""
    held = subprocess.run(["xdotool", "getwindowfocus", "getwindowname"], capture_output=True, text=True)
    app = find_editor()
    content = app and find_content(app)
    try:
        control = content and (Atspi.Accessible.clear_cache(content) or focused_name(content))
    except GLib.Error as error:
        control = error.message
    return "the keyboard is %r's, the focus %r's" % (held.stdout.strip() or held.stderr.strip(), control)


def start_window_manager():
    """Debian's metacity on the display, once it has taken the screen (its check window named)."""
    manager = subprocess.Popen(["metacity", "--sm-disable", "--compositor=none"], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)

    def running():
        found = subprocess.run(["xdotool", "search", "--name", "^Metacity$"], capture_output=True, text=True)
        return manager.poll() is None and found.stdout.split()
    if not wait_for("the window manager", running):
        fault("metacity did not take the screen")
    WINDOW_MANAGER.append(manager)
    # It frames the editor's window (unmapping and mapping it again) before the window is active.
    def active():
        xdo_keys()
        app = find_editor()
        if app:
            Atspi.Accessible.clear_cache(app)
        return app and any(frame.get_state_set().contains(Atspi.StateType.ACTIVE) for frame in children(app))
    wait_for("the editor's window framed and active", active)
    pump(1.0)
    return manager


def window_shown(role, name=None):
    def shown():
        app = find_editor()
        if not app:
            return None
        for window in children(app):
            if window and window.get_role() == role and (name is None or name in (window.get_name() or "")):
                return window
            if window and role == Atspi.Role.MENU:
                for node in descendants(window):
                    if node.get_role() == Atspi.Role.MENU and node.get_state_set().contains(
                            Atspi.StateType.SHOWING) and (name is None or node.get_name() == name):
                        return node
        return None
    return shown


def is_window_over(node):
    """A dialog over the editor's window (a menu takes the keyboard by a grab of its own)."""
    return isinstance(node, Atspi.Accessible) and node.get_role() in (
        Atspi.Role.FILE_CHOOSER, Atspi.Role.DIALOG, Atspi.Role.ALERT)


def holds_keyboard(window):
    """The window manager has given the window the keyboard. A modal window's keys reach it through
    the toolkit's grab before then too, but closed so, it leaves the editor's window the keyboard
    it never lost, and no focus to say."""
    return window and window.get_state_set().contains(Atspi.StateType.ACTIVE)


def menu_bar_open():
    """A menu of the menu bar's selected: the bar in use."""
    app = find_editor()
    if app:
        Atspi.Accessible.clear_cache(app)
    for frame in children(app) if app else []:
        for node in descendants(frame):
            if node.get_role() == Atspi.Role.MENU_BAR:
                return any(item.get_state_set().contains(Atspi.StateType.SELECTED) for item in children(node))
    return False


def close_alerts():
    """Each alert the editor shows answered by Escape once it has the keyboard, until none is shown
    for a while."""
    quiet, end = 0, time.monotonic() + 60
    while quiet < 20:
        if time.monotonic() > end:
            fault("the alerts were still shown after a minute")
            return
        alert = look(window_shown(Atspi.Role.ALERT), 0)
        if alert:
            if look(lambda: holds_keyboard(alert), 0):
                keys_to_shown("Escape")
            quiet = 0
        else:
            quiet += 1
        pump(0.1)


def program_list_shown():
    app = find_editor()
    return app and find_named(app, Atspi.Role.MENU, "Memory 2 program")


def read_about():
    """About as a screen reader reads it: a dialog saying its picture's words, its texts labels."""
    about = window_shown(Atspi.Role.DIALOG, "About")()
    if not about:
        fault("About is no dialog")
        return
    words = about.get_description() or ""
    if "ZQ7+ Editor" not in words or "Librarian and editor for the effects sampler" not in words:
        fault("About says %r of its picture" % words)
    labels = [node.get_name() for node in descendants(about) if node.get_role() == Atspi.Role.LABEL]
    if not any("1.0.0" in text for text in labels) or not any("Copyright" in text for text in labels):
        fault("About's labels are %r" % labels)


def check_focus_after_dialogs(app, content):
    """Each kind of window over the editor, closed: the focused control is heard, once."""
    watch = FocusWatch()
    try:
        focus_to(content, "Import sample")
        check_focus_comes_back(watch, "the file chooser", window_shown(Atspi.Role.FILE_CHOOSER),
                               lambda: xdo_keys("Return"), lambda: keys_to_shown("Escape"), "Import sample")
        focus_to(content, "Bank C")
        check_focus_comes_back(watch, "Preferences", window_shown(Atspi.Role.DIALOG, "Preferences"),
                               lambda: xdo_keys("alt+e", "e"), lambda: keys_to_shown("Escape"), "Bank C")
        check_focus_comes_back(watch, "About", window_shown(Atspi.Role.DIALOG, "About"),
                               lambda: xdo_keys("alt+h", "a"), lambda: (read_about(), keys_to_shown("Escape")), "Bank C")
        # The menu bar, left by Escape and by an item chosen (one that opens nothing).
        check_focus_comes_back(watch, "the menu bar", menu_bar_open, lambda: xdo_keys("F10"),
                               lambda: keys_to_shown("Escape"), "Bank C")
        check_focus_comes_back(watch, "a menu item chosen", menu_bar_open, lambda: xdo_keys("alt+v"),
                               lambda: keys_to_shown("a"), "Bank C")
        # An alert: Transmit all with no unit to send to (asked first, or told there is none).
        focus_to(content, "Transmit all")
        check_focus_comes_back(watch, "an alert", window_shown(Atspi.Role.ALERT), lambda: xdo_keys("space"),
                               close_alerts, "Transmit all")
        # A program chosen from a memory's pop-up: the new value is heard, then the focus.
        node = named(content, "Program Memory", Atspi.Role.PAGE_TAB)
        if node:
            press(node)
            wait_named("Program Memory shown", content, "Program Memory", Atspi.Role.PAGE_TAB, checked)
        focus_to(content, "Memory 2 program")
        # A program inside its category (the first of each is where a list opened on its category
        # would stand too): Up steps to the next.
        first = text_of(content, "Memory 2 program")
        xdo_keys("Up")
        wait_named("the next program shown", content, "Memory 2 program", None,
                   lambda node: Atspi.Text.get_text(node, 0, -1) != first, 10)
        before = text_of(content, "Memory 2 program") or ""
        # It opens on the program shown: the first item heard is that program.
        opened_on = check_focus_comes_back(watch, "the program list", program_list_shown,
                                           lambda: xdo_keys("Menu"), lambda: keys_to_shown("Escape"),
                                           "Memory 2 program")
        if not opened_on or not before.endswith("  " + opened_on[-1]):
            fault("the program list opened on %r, not on the program shown, %r" % (opened_on, before))
        changes = []
        changed = Atspi.EventListener.new(lambda event: changes.append(source_name(event)))
        changed.register("object:text-changed:insert")
        # Down in the list is the next program, and Return chooses it.
        check_focus_comes_back(watch, "a program chosen", program_list_shown,
                               lambda: xdo_keys("Menu"), lambda: keys_to_shown("Down", "Return"), "Memory 2 program")
        wait_for("the program chosen heard", lambda: "Memory 2 program" in changes, 10)
        changed.deregister("object:text-changed:insert")
        after = text_of(content, "Memory 2 program")
        if after == before:
            fault("the program shown is still %r after another was chosen" % after)
    finally:
        watch.stop()


def check_first_tab(content):
    """The window taking the keyboard gives its first control the focus; the first Tab moves on
    from there, as in a dialog, and is heard."""
    xdo_keys()
    if not wait_for("the first control focused", lambda: focused_name(content) == "Open", 10):
        fault("the focus is on %r once the window has the keyboard" % focused_name(content))
        return
    watch = FocusWatch()
    try:
        pump(0.5)
        watch.clear()
        xdo_keys("Tab")
        wait_for("the first Tab heard", lambda: watch.heard, 10)
        pump(0.5)
        if {name for _, name in watch.heard} != {"Save"}:
            fault("the first Tab was heard as %r" % watch.heard)
    finally:
        watch.stop()


EDITOR_PROCESS = []


def editor_running():
    return EDITOR_PROCESS and EDITOR_PROCESS[0].poll() is None


def main():
    # A call the editor answers late on a loaded machine is waited for, not taken for one it cannot
    # answer (the library's own bound is under a second).
    Atspi.set_timeout(10000, 20000)
    editor = subprocess.Popen([EDITOR], cwd=WORK, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    EDITOR_PROCESS.append(editor)
    try:
        app = wait_for("the editor on the accessibility bus", find_editor)
        content = app and wait_for("the editor's content", lambda: find_content(app))
        if not content:
            return 1
        wait_for("the content's children", lambda: content.get_child_count() > 0)
        check_view("Sample Librarian", content)
        # The tab list stands round all its tabs.
        for node in descendants(content):
            if node.get_role() != Atspi.Role.PAGE_TAB_LIST:
                continue
            box = Atspi.Component.get_extents(node, Atspi.CoordType.WINDOW)
            for tab in children(node):
                t = Atspi.Component.get_extents(tab, Atspi.CoordType.WINDOW)
                if not (box.x <= t.x and box.y <= t.y and t.x + t.width <= box.x + box.width
                        and t.y + t.height <= box.y + box.height):
                    fault("the tab list (%d,%d %dx%d) leaves out %s" % (box.x, box.y, box.width, box.height,
                                                                       tab.get_name()))

        # Going up from a control: its caption's panel, its page's tab, the tab list.
        bank = named(content, "Bank B")
        if bank and chain_of(bank) != [("radio button", "Bank B"), ("panel", "Bank"),
                                       ("page tab", "Sample Librarian"), ("page tab list", "")]:
            fault("Bank B stands in %r" % chain_of(bank))
        if not DUMP:
            check_first_tab(content)
        # A bank pressed through the accessibility is the bank shown.
        bank = named(content, "Bank B")
        if bank:
            press(bank)
            wait_named("Bank B chosen", content, "Bank B", None, checked)
            bank = named(content, "Bank A")
            if bank and checked(bank):
                fault("Bank A is still checked after Bank B was pressed")
        # The tempo set through the Value interface is the bank's tempo, as its field shows it.
        tempo = named(content, "Tempo", Atspi.Role.SPIN_BUTTON)
        if tempo:
            low, high = Atspi.Value.get_minimum_value(tempo), Atspi.Value.get_maximum_value(tempo)
            if (low, high) != (20, 300):
                fault("the tempo's range is %g to %g" % (low, high))
            Atspi.Value.set_current_value(tempo, 133)
            wait_named("the tempo shown as 133.0", content, "Tempo", Atspi.Role.SPIN_BUTTON,
                       lambda node: shown_text(node) == "133.0")
            if Atspi.Value.get_current_value(tempo) != 133:
                fault("the tempo's value is %g after it was set to 133" % Atspi.Value.get_current_value(tempo))

        # The pointer held over Import shows its tooltip, the control's description.
        check_tooltip(content, "Import sample", "Import a sample into this bank (WAVE, AIFF, MP3, M4A)")

        # The focus, as Tab moves it: each control says it has it, in the tool bar's order.
        focused = []

        def on_focus(event):
            if event.detail1 == 1:
                focused.append(source_name(event))

        listener = Atspi.EventListener.new(on_focus)
        listener.register("object:state-changed:focused")
        pump(0.5)
        focus_to(content, "Open")
        focused.clear()
        window = subprocess.run(["xdotool", "search", "--name", "ZQ7\\+ Editor"], capture_output=True,
                                text=True).stdout.split()
        if window:
            subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], check=False)
        for _ in range(3):
            subprocess.run(["xdotool", "key", "Tab"], check=False)
            pump(0.3)
        wait_for("three focus events", lambda: "Transmit all" in focused, 10)
        focused = [name for i, name in enumerate(focused) if i == 0 or focused[i - 1] != name]
        if focused[-3:] != ["Save", "Receive all", "Transmit all"]:
            fault("the focus went to %r as Tab was pressed" % focused)
        listener.deregister("object:state-changed:focused")

        # Every page and sub-page, chosen through the accessibility; the objects of a page no longer
        # shown are not showing.
        left = named(content, "Tap tempo")
        for tab, view in (("Program Memory", "Program Memory"), ("Global", None),
                          ("Global settings", "Global settings"), ("Ext. controllers", None)):
            node = named(content, tab, Atspi.Role.PAGE_TAB)
            if not node:
                continue
            if not checked(node):
                press(node)
            wait_named(tab + " shown", content, tab, Atspi.Role.PAGE_TAB, checked)
            pump(0.3)
            if view:
                check_view(view, content)
            if view == "Program Memory" and not DUMP:
                # Its states as they are now, not as the client last heard them.
                if left:
                    Atspi.Accessible.clear_cache(left)
                if left and left.get_state_set().contains(Atspi.StateType.SHOWING):
                    fault("Tap tempo is showing on the Program Memory page")
                check_program_list(app, content)
            if view == "Global settings" and not DUMP:
                # A field named after the caption beside it is labelled by the caption.
                node = named(content, "Global MIDI Channel", Atspi.Role.SPIN_BUTTON)
                if node and labels_of(node) != ["Global MIDI Channel"]:
                    fault("Global MIDI Channel is labelled by %r" % labels_of(node))
                caption = named(content, "Global MIDI Channel", Atspi.Role.LABEL)
                if caption and labels_of(caption, Atspi.RelationType.LABEL_FOR) != [
                        ("spin button", "Global MIDI Channel")]:
                    fault("the caption Global MIDI Channel is the label for %r" % labels_of(
                        caption, Atspi.RelationType.LABEL_FOR))
                if node and chain_of(node) != [
                        ("spin button", "Global MIDI Channel"), ("panel", "MIDI"), ("page tab", "Global settings"),
                        ("page tab list", ""), ("page tab", "Global"), ("page tab list", "")]:
                    fault("Global MIDI Channel stands in %r" % chain_of(node))
        for controller, view in (("Bank A C2", "a switch's assignment"),
                                 ("FX Depth #094", "a slider's assignment"), ("Pad Assign", "the XY pad's assignment")):
            node = named(content, controller, Atspi.Role.RADIO_BUTTON)
            if not node:
                continue
            press(node)
            wait_named(controller + " chosen", content, controller, Atspi.Role.RADIO_BUTTON, checked)
            pump(0.3)
            check_view(view, content)
            # A controller's title is the label its panel goes by.
            title = named(content, "Bank A Button", Atspi.Role.PANEL) if view == "a switch's assignment" else None
            if title and labels_of(title) != ["Bank A Button"]:
                fault("the switch's rows are labelled by %r" % labels_of(title))
            label = named(content, "Bank A Button", Atspi.Role.LABEL) if title else None
            if label and sorted(labels_of(label, Atspi.RelationType.LABEL_FOR)) != [
                    ("check box", "Bank A Button on"), ("panel", "Bank A Button")]:
                fault("the switch's title is the label for %r" % labels_of(label, Atspi.RelationType.LABEL_FOR))
        if not DUMP:
            check_preferences()
            node = named(content, "Sample Librarian", Atspi.Role.PAGE_TAB)
            if node:
                press(node)
                wait_named("Sample Librarian shown", content, "Sample Librarian", Atspi.Role.PAGE_TAB, checked)
            manager = start_window_manager()
            try:
                check_focus_after_dialogs(app, content)
            finally:
                WINDOW_MANAGER.clear()
                manager.terminate()
                manager.wait(10)
    finally:
        editor.terminate()
        try:
            editor.wait(10)
        except subprocess.TimeoutExpired:
            editor.kill()
    if FAULTS:
        print(editor.stdout.read().decode(errors="replace"))
        print("\n".join(FAULTS))
        print("%d faults" % len(FAULTS))
        return 1
    print("the editor's accessible tree holds: 0 faults")
    return 0


sys.exit(main())
