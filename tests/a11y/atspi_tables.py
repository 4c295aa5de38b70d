"""What each view of the editor shows an assistive technology: (role, name, states, text) for every
object in the window's content, in order, each after the object that holds it and marked "> " once
for each object above it: the tab list holds the page tabs, the selected tab its page, a panel the
controls drawn under its caption. States: "c" checked, "s" selected, "i" insensitive, "f" focusable.
The text is what a spin button, an entry or a label shows (None where it is not read)."""


def nest(rows, depth=1):
    """The rows held by the object above them."""
    return [("> " * depth + row[0],) + tuple(row[1:]) for row in rows]


def panel(caption, rows):
    """The controls drawn under a caption, in the panel it names."""
    return [("panel", caption, "", None)] + nest(rows)


def tab_list(tabs, shown, page):
    """A set of pages: its tabs, the shown one selected and holding the page."""
    rows = [("page tab list", "", "", None)]
    for tab in tabs:
        rows.append(("> page tab", tab, "sf" if tab == shown else "f", None))
        if tab == shown:
            rows += nest(page, 2)
    return rows


def tool_bar(page, inside):
    """The tool bar, the tab of the page selected holding what the page shows."""
    return [
        ('push button', 'Open', 'f', None),
        ('push button', 'Save', 'f', None),
        ('push button', 'Receive all', 'f', None),
        ('push button', 'Transmit all', 'f', None),
    ] + tab_list(("Sample Librarian", "Program Memory", "Global"), page, inside)


def global_page(sub_page, inside):
    """The Global page: its strip, the tab of its sub-page selected holding the sub-page."""
    return tool_bar('Global', [
        ('push button', 'Load global data', 'f', None),
        ('push button', 'Save global data', 'f', None),
        ('push button', 'Receive global data', 'f', None),
        ('push button', 'Transmit global data', 'f', None),
    ] + tab_list(("Ext. controllers", "Global settings"), sub_page, inside))


def selector(chosen):
    """The controllers' selector, the chosen one checked, the rows in their captions' panels."""
    # The words drawn at each button: its caption and number, and the new document's assignment.
    def button(name):
        return ("radio button", name, "cf" if name == chosen else "f", None)
    return panel("Memory", [button("Memory %d #%03d" % (n, 48 + n)) for n in range(1, 9)]) + [
        button(name) for name in ("FX Depth #094", "Slider #093", "Hold #095", "Pad Assign", "Pad Touch")
    ] + panel("Bank", [button(name) for name in ("Bank A C2", "Bank B C#2", "Bank C D2", "Bank D D#2")]) + panel(
        "Pattern", [
            ("image", "Pattern picture", "", None),
            ("combo box", "Pattern", "f", None),
        ])


def ext_controllers(chosen, title, rows):
    """The External controllers sub-page: the selector, and the chosen controller's rows under its
    title."""
    return global_page('Ext. controllers', selector(chosen) + panel(title, rows))


VIEWS = {}
VIEWS['Sample Librarian'] = tool_bar('Sample Librarian', [
    ('push button', 'Preview', 'f', None),
    ] + panel('Bank', [
        ('radio button', 'Bank A', 'cf', None),
        ('radio button', 'Bank B', 'f', None),
        ('radio button', 'Bank C', 'f', None),
        ('radio button', 'Bank D', 'f', None),
    ]) + panel('Level', [
        ('level bar', 'Level L', '', None),
        ('level bar', 'Level R', '', None),
    ]) + [
    ('push button', 'Import sample', 'f', None),
    ('push button', 'Export sample', 'f', None),
    ('push button', 'Receive bank', 'f', None),
    ('push button', 'Write bank', 'f', None),
    ] + panel('Play', [
        ('radio button', 'Loop', 'cf', None),
        ('radio button', 'One shot', 'f', None),
    ]) + [
    ('check box', 'Reset', 'f', None),
    ('check box', 'Gate', 'f', None),
    ] + panel('Tempo', [
        ('spin button', 'Tempo', 'f', '120.0'),
        ('push button', 'Tempo down', '', None),
        ('push button', 'Tempo up', '', None),
        ('push button', 'Tap tempo', 'f', None),
    ]) + panel('Beat', [
        ('radio button', '1 beat', 'f', None),
        ('radio button', '2 beats', 'f', None),
        ('radio button', '4 beats', 'f', None),
        ('radio button', '8 beats', 'f', None),
        ('radio button', '16 beats', 'cf', None),
    ]) + [
    ('image', 'Wave', '', None),
    ] + panel('Trigger', [
        ('toggle button', 'Trigger 1', 'cf', None),
        ('toggle button', 'Trigger 2', 'cf', None),
        ('toggle button', 'Trigger 3', 'cf', None),
        ('toggle button', 'Trigger 4', 'cf', None),
        ('toggle button', 'Trigger 5', 'cf', None),
        ('toggle button', 'Trigger 6', 'cf', None),
        ('toggle button', 'Trigger 7', 'cf', None),
        ('toggle button', 'Trigger 8', 'cf', None),
    ]))

VIEWS['Program Memory'] = tool_bar('Program Memory', panel('File', [
        ('push button', 'Load program memories', 'f', None),
        ('push button', 'Save program memories', 'f', None),
    ]) + panel('Unit', [
        ('push button', 'Receive program memories', 'f', None),
        ('push button', 'Transmit program memories', 'f', None),
    ]) + panel('Program memories', [
        ('radio button', 'Memory 1', 'cf', None),
        ('combo box', 'Memory 1 program', 'f', None),
        ('label', 'Memory 1 motion length 0.0 sec', '', '0.0 sec'),
        ('radio button', 'Memory 2', 'f', None),
        ('combo box', 'Memory 2 program', 'f', None),
        ('label', 'Memory 2 motion length 0.0 sec', '', '0.0 sec'),
        ('radio button', 'Memory 3', 'f', None),
        ('combo box', 'Memory 3 program', 'f', None),
        ('label', 'Memory 3 motion length 0.0 sec', '', '0.0 sec'),
        ('radio button', 'Memory 4', 'f', None),
        ('combo box', 'Memory 4 program', 'f', None),
        ('label', 'Memory 4 motion length 0.0 sec', '', '0.0 sec'),
        ('radio button', 'Memory 5', 'f', None),
        ('combo box', 'Memory 5 program', 'f', None),
        ('label', 'Memory 5 motion length 0.0 sec', '', '0.0 sec'),
        ('radio button', 'Memory 6', 'f', None),
        ('combo box', 'Memory 6 program', 'f', None),
        ('label', 'Memory 6 motion length 0.0 sec', '', '0.0 sec'),
        ('radio button', 'Memory 7', 'f', None),
        ('combo box', 'Memory 7 program', 'f', None),
        ('label', 'Memory 7 motion length 0.0 sec', '', '0.0 sec'),
        ('radio button', 'Memory 8', 'f', None),
        ('combo box', 'Memory 8 program', 'f', None),
        ('label', 'Memory 8 motion length 0.0 sec', '', '0.0 sec'),
    ]))

VIEWS['Global settings'] = global_page('Global settings', panel('Display', [
        ('label', 'Pad LED Setting', '', 'Pad LED Setting'),
        ('combo box', 'Pad LED Setting', 'f', None),
        ('label', 'Pad Scroll Text', '', 'Pad Scroll Text'),
        ('entry', 'Pad Scroll Text', 'f', 'VORTA PAD '),
        ('label', 'Program Name Display', '', 'Program Name Display'),
        ('combo box', 'Program Name Display', 'f', None),
        ('label', 'Message Scroll Speed', '', 'Message Scroll Speed'),
        ('combo box', 'Message Scroll Speed', 'f', None),
    ]) + panel('MIDI', [
        ('label', 'Global MIDI Channel', '', 'Global MIDI Channel'),
        ('spin button', 'Global MIDI Channel', 'f', '1'),
        ('label', 'Clock', '', 'Clock'),
        ('combo box', 'Clock', 'f', None),
    ]) + panel('MIDI filter', [
        ('check box', 'Filter System Ex', 'cf', None),
        ('check box', 'Filter Control Change', 'cf', None),
        ('check box', 'Filter Note', 'cf', None),
        ('check box', 'Filter Program Change', 'cf', None),
    ]) + panel('MIDI assign', [
        ('check box', 'Pad X', 'cf', None),
        ('label', 'Pad X', '', 'Pad X'),
        ('spin button', 'Pad X CC number', 'f', '12'),
        ('check box', 'Pad Y', 'cf', None),
        ('label', 'Pad Y', '', 'Pad Y'),
        ('spin button', 'Pad Y CC number', 'f', '13'),
        ('check box', 'Pad Touch', 'cf', None),
        ('label', 'Pad Touch', '', 'Pad Touch'),
        ('spin button', 'Pad Touch CC number', 'f', '92'),
        ('check box', 'FX Depth', 'cf', None),
        ('label', 'FX Depth', '', 'FX Depth'),
        ('spin button', 'FX Depth CC number', 'f', '94'),
        ('check box', 'Slider', 'cf', None),
        ('label', 'Slider', '', 'Slider'),
        ('spin button', 'Slider CC number', 'f', '93'),
        ('check box', 'Hold SW', 'cf', None),
        ('label', 'Hold SW', '', 'Hold SW'),
        ('spin button', 'Hold SW CC number', 'f', '95'),
        ('check box', 'Sample Bank A', 'cf', None),
        ('label', 'Sample Bank A', '', 'Sample Bank A'),
        ('combo box', 'Sample Bank A note', 'f', None),
        ('check box', 'Sample Bank B', 'cf', None),
        ('label', 'Sample Bank B', '', 'Sample Bank B'),
        ('combo box', 'Sample Bank B note', 'f', None),
        ('check box', 'Sample Bank C', 'cf', None),
        ('label', 'Sample Bank C', '', 'Sample Bank C'),
        ('combo box', 'Sample Bank C note', 'f', None),
        ('check box', 'Sample Bank D', 'cf', None),
        ('label', 'Sample Bank D', '', 'Sample Bank D'),
        ('combo box', 'Sample Bank D note', 'f', None),
    ]))

VIEWS["a switch's assignment"] = ext_controllers('Bank A C2', 'Bank A Button', [
    ('label', 'Bank A Button', '', 'Bank A Button'),
    ('check box', 'Bank A Button on', 'cf', None),
    ('label', 'Assign Type', '', 'Assign Type'),
    ('combo box', 'Assign Type', 'f', None),
    ('label', 'MIDI Channel', '', 'MIDI Channel'),
    ('spin button', 'MIDI Channel', 'f', '1'),
    ('label', 'Note #', '', 'Note #'),
    ('combo box', 'Note #', 'f', None),
    ('label', 'Off Velocity', '', 'Off Velocity'),
    ('spin button', 'Off Velocity', 'f', '64'),
    ('label', 'On Velocity', '', 'On Velocity'),
    ('spin button', 'On Velocity', 'f', '100'),
    ('label', 'Switch Type', '', 'Switch Type'),
    ('combo box', 'Switch Type', 'f', None),
])

VIEWS["a slider's assignment"] = ext_controllers('FX Depth #094', 'FX Depth', [
    ('label', 'FX Depth', '', 'FX Depth'),
    ('check box', 'FX Depth on', 'cf', None),
    ('label', 'MIDI Channel', '', 'MIDI Channel'),
    ('spin button', 'MIDI Channel', 'f', '1'),
    ('label', 'Control Change #', '', 'Control Change #'),
    ('spin button', 'Control Change #', 'f', '94'),
    ('label', 'Min Value', '', 'Min Value'),
    ('spin button', 'Min Value', 'f', '0'),
    ('label', 'Max Value', '', 'Max Value'),
    ('spin button', 'Max Value', 'f', '127'),
])

VIEWS["the XY pad's assignment"] = ext_controllers('Pad Assign', 'XY Pad', [
    ('label', 'XY Pad', '', 'XY Pad'),
    ('label', 'CC#', '', 'CC#'),
    ('label', 'MIDI Ch', '', 'MIDI Ch'),
    ('check box', 'Pad 1', 'cf', None),
    ('label', 'Pad 1', '', 'Pad 1'),
    ('spin button', 'Pad 1 CC number', 'f', '70'),
    ('spin button', 'Pad 1 MIDI channel', 'f', '1'),
    ('check box', 'Pad 2', 'cf', None),
    ('label', 'Pad 2', '', 'Pad 2'),
    ('spin button', 'Pad 2 CC number', 'f', '71'),
    ('spin button', 'Pad 2 MIDI channel', 'f', '1'),
    ('check box', 'Pad 3', 'cf', None),
    ('label', 'Pad 3', '', 'Pad 3'),
    ('spin button', 'Pad 3 CC number', 'f', '72'),
    ('spin button', 'Pad 3 MIDI channel', 'f', '1'),
    ('check box', 'Pad 4', 'cf', None),
    ('label', 'Pad 4', '', 'Pad 4'),
    ('spin button', 'Pad 4 CC number', 'f', '73'),
    ('spin button', 'Pad 4 MIDI channel', 'f', '1'),
    ('check box', 'Pad 5', 'cf', None),
    ('label', 'Pad 5', '', 'Pad 5'),
    ('spin button', 'Pad 5 CC number', 'f', '74'),
    ('spin button', 'Pad 5 MIDI channel', 'f', '1'),
    ('check box', 'Pad 6', 'cf', None),
    ('label', 'Pad 6', '', 'Pad 6'),
    ('spin button', 'Pad 6 CC number', 'f', '75'),
    ('spin button', 'Pad 6 MIDI channel', 'f', '1'),
    ('check box', 'Pad 7', 'cf', None),
    ('label', 'Pad 7', '', 'Pad 7'),
    ('spin button', 'Pad 7 CC number', 'f', '76'),
    ('spin button', 'Pad 7 MIDI channel', 'f', '1'),
])
