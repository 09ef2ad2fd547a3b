#!/usr/bin/env python3
"""Draws the program's pictures as SVG: the two wiring pictures, the LED bitmaps and the icon.

The toolkit's SVG renderer draws no text, so every label is written with the small stroke
font below. Run from this folder to regenerate the .svg files next to it."""

# Glyphs on a 4 x 6 grid, y downwards: each a list of polylines.
GLYPHS = {
    'A': [[(0, 6), (0, 2), (2, 0), (4, 2), (4, 6)], [(0, 4), (4, 4)]],
    'B': [[(0, 0), (0, 6), (3, 6), (4, 5), (4, 4), (3, 3), (0, 3)], [(0, 0), (3, 0), (4, 1), (4, 2), (3, 3)]],
    'C': [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5)]],
    'D': [[(0, 0), (0, 6), (3, 6), (4, 5), (4, 1), (3, 0), (0, 0)]],
    'E': [[(4, 0), (0, 0), (0, 6), (4, 6)], [(0, 3), (3, 3)]],
    'F': [[(4, 0), (0, 0), (0, 6)], [(0, 3), (3, 3)]],
    'G': [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5), (4, 3), (2, 3)]],
    'H': [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]],
    'I': [[(1, 0), (3, 0)], [(2, 0), (2, 6)], [(1, 6), (3, 6)]],
    'K': [[(0, 0), (0, 6)], [(4, 0), (0, 4)], [(1, 3), (4, 6)]],
    'L': [[(0, 0), (0, 6), (4, 6)]],
    'M': [[(0, 6), (0, 0), (2, 3), (4, 0), (4, 6)]],
    'N': [[(0, 6), (0, 0), (4, 6), (4, 0)]],
    'O': [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)]],
    'P': [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)]],
    'R': [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)], [(2, 3), (4, 6)]],
    'S': [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 2), (1, 3), (3, 3), (4, 4), (4, 5), (3, 6), (1, 6), (0, 5)]],
    'T': [[(0, 0), (4, 0)], [(2, 0), (2, 6)]],
    'U': [[(0, 0), (0, 5), (1, 6), (3, 6), (4, 5), (4, 0)]],
    'V': [[(0, 0), (2, 6), (4, 0)]],
    'W': [[(0, 0), (1, 6), (2, 3), (3, 6), (4, 0)]],
    'X': [[(0, 0), (4, 6)], [(4, 0), (0, 6)]],
    'Y': [[(0, 0), (2, 3), (4, 0)], [(2, 3), (2, 6)]],
    'Z': [[(0, 0), (4, 0), (0, 6), (4, 6)]],
    '0': [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)], [(4, 1), (0, 5)]],
    '1': [[(1, 1), (2, 0), (2, 6)], [(1, 6), (3, 6)]],
    '2': [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (0, 6), (4, 6)]],
    '3': [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (3, 3), (4, 4), (4, 5), (3, 6), (1, 6), (0, 5)], [(1, 3), (3, 3)]],
    '4': [[(3, 6), (3, 0), (0, 4), (4, 4)]],
    '9': [[(4, 3), (1, 3), (0, 2), (0, 1), (1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6)]],
    '+': [[(0, 3), (4, 3)], [(2, 1), (2, 5)]],
    '-': [[(0, 3), (4, 3)]],
    '(': [[(3, 0), (2, 1), (2, 5), (3, 6)]],
    ')': [[(1, 0), (2, 1), (2, 5), (1, 6)]],
    '#': [[(1, 0), (1, 6)], [(3, 0), (3, 6)], [(0, 2), (4, 2)], [(0, 4), (4, 4)]],
    '/': [[(0, 6), (4, 0)]],
    '.': [[(2, 5.6), (2, 6)]],
    ' ': [],
}


def text(x, y, s, size=6.0, colour='#222', width=None, anchor='start'):
    """Stroked text; (x, y) is the top of the letters, size their height."""
    unit = size / 6.0
    advance = 5.6 * unit
    total = advance * len(s) - 1.6 * unit
    if anchor == 'middle':
        x -= total / 2
    elif anchor == 'end':
        x -= total
    parts = []
    for i, ch in enumerate(s):
        ox = x + i * advance
        for line in GLYPHS[ch]:
            pts = ' '.join(f'{ox + px * unit:.2f},{y + py * unit:.2f}' for px, py in line)
            parts.append(f'M{pts}'.replace(' ', ' L', len(line) - 1) if len(line) > 1 else '')
    d = ' '.join(p for p in parts if p)
    w = width if width is not None else max(0.8, size / 7.0)
    return (f'<path d="{d}" fill="none" stroke="{colour}" stroke-width="{w:.2f}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n' + '\n'.join(body) + '\n</svg>\n')


SIGNAL, PLUS, MINUS = '#f08c00', '#d42020', '#3a2a20'
BOARD, BOARD_EDGE, PAD = '#1f6e43', '#0f4025', '#d9b44a'


def header(body, x, y, label, pins, plugged):
    """One connector row: pads S, +, - from left to right (PWR has only + and -), its label to
    the right. Answers the pin centres."""
    pitch = 9
    centres = []
    for i, pin in enumerate(pins):
        cx = x + i * pitch
        if pin:
            body.append(f'<rect x="{cx - 3}" y="{y - 3}" width="6" height="6" fill="{PAD}" '
                        f'stroke="#8a6d1c" stroke-width="0.6"/>')
        centres.append((cx, y))
    body.append(text(x + 3 * pitch + 2, y - 3.5, label, size=7, colour='#ffffff', width=1.1))
    if plugged:
        used = [c for c, pin in zip(centres, pins) if pin]
        left, right = used[0][0] - 5, used[-1][0] + 5
        body.append(f'<rect x="{left}" y="{y - 5}" width="{right - left}" height="10" rx="1.5" '
                    f'fill="#202020" fill-opacity="0.85"/>')
    return centres


def cable(body, start, end_x, pins, dashed=False):
    """A flat cable from a device at the left (start x) into a plugged header row."""
    colours = [SIGNAL, PLUS, MINUS]
    dash = ' stroke-dasharray="4,3"' if dashed else ''
    for i, (cx, cy) in enumerate(pins):
        if cx is None:
            continue
        sy = start[1] + (i - 1) * 3
        body.append(f'<path d="M{start[0]},{sy} C{(start[0] + end_x) / 2},{sy} '
                    f'{(start[0] + end_x) / 2},{cy + (i - 1) * 3} {end_x},{cy + (i - 1) * 3}" '
                    f'fill="none" stroke="{colours[i]}" stroke-width="2"{dash}/>')


def servo(body, x, y):
    body.append(f'<rect x="{x}" y="{y}" width="56" height="30" rx="3" fill="#2f3a46" '
                f'stroke="#111" stroke-width="1"/>')
    body.append(f'<rect x="{x - 6}" y="{y + 11}" width="68" height="8" rx="2" fill="#2f3a46" '
                f'stroke="#111" stroke-width="1"/>')
    body.append(f'<circle cx="{x + 16}" cy="{y + 15}" r="8" fill="#e8e8e8" stroke="#111"/>')
    body.append(f'<rect x="{x + 13}" y="{y - 6}" width="6" height="30" rx="3" fill="#f2c200" '
                f'stroke="#6b5600" stroke-width="0.8"/>')
    body.append(text(x + 28, y + 36, 'SERVO', size=7, anchor='middle'))
    return (x + 62, y + 15)


def battery(body, x, y):
    body.append(f'<rect x="{x}" y="{y}" width="50" height="26" rx="2" fill="#3c6fb0" '
                f'stroke="#163157" stroke-width="1"/>')
    body.append(f'<rect x="{x + 50}" y="{y + 5}" width="5" height="6" fill="#bbb" stroke="#555" '
                f'stroke-width="0.6"/>')
    body.append(f'<rect x="{x + 50}" y="{y + 15}" width="5" height="6" fill="#bbb" stroke="#555" '
                f'stroke-width="0.6"/>')
    body.append(text(x + 25, y + 8, '9V', size=10, colour='#ffffff', width=1.6, anchor='middle'))
    body.append(text(x + 25, y + 32, 'BATTERY', size=7, anchor='middle'))
    return (x + 55, y + 13)


def radio_receiver(body, x, y):
    body.append(f'<rect x="{x}" y="{y}" width="50" height="26" rx="2" fill="#5a5a64" '
                f'stroke="#222" stroke-width="1"/>')
    body.append(f'<path d="M{x + 8},{y} L{x + 2},{y - 14}" stroke="#222" stroke-width="1.6"/>')
    body.append(text(x + 25, y + 6, 'RX', size=7, colour='#ffffff', width=1.2, anchor='middle'))
    body.append(text(x + 25, y + 15, '433MHZ', size=5, colour='#ffffff', width=0.9,
                     anchor='middle'))
    body.append(text(x + 25, y + 32, 'RADIO RECEIVER', size=6, anchor='middle'))
    return (x + 50, y + 13)


def flight_control(body, x, y):
    body.append(f'<rect x="{x}" y="{y}" width="50" height="26" rx="2" fill="#ffffff" '
                f'stroke="#555" stroke-width="1" stroke-dasharray="3,2"/>')
    body.append(text(x + 25, y + 5, 'FC', size=7, colour='#555', anchor='middle'))
    body.append(text(x + 25, y + 15, 'OR RADIO', size=5, colour='#555', width=0.8,
                     anchor='middle'))
    body.append(text(x + 25, y + 32, '(OPTIONAL)', size=6, colour='#555', anchor='middle'))
    return (x + 50, y + 13)


def board(body, x, y, w, h, name):
    body.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="6" fill="{BOARD}" '
                f'stroke="{BOARD_EDGE}" stroke-width="2"/>')
    for hx, hy in [(x + 6, y + 6), (x + w - 6, y + 6), (x + 6, y + h - 6), (x + w - 6, y + h - 6)]:
        body.append(f'<circle cx="{hx}" cy="{hy}" r="2.5" fill="#ffffff" stroke="{BOARD_EDGE}"/>')
    body.append(text(x + w - 14, y + 10, name, size=10, colour='#ffffff', width=1.6, anchor='end'))


def column_heads(body, x, y):
    for i, mark in enumerate('S+-'):
        body.append(text(x + i * 9, y, mark, size=5, colour='#ffffff', width=0.9, anchor='middle'))


def led(body, x, y, colour, label=None):
    body.append(f'<circle cx="{x}" cy="{y}" r="3.2" fill="{colour}" stroke="#111" '
                f'stroke-width="0.6"/>')
    if label:
        body.append(text(x, y + 5, label, size=4, colour='#ffffff', width=0.7, anchor='middle'))


def receiver_picture():
    body = ['<rect x="0" y="0" width="400" height="192" fill="#ffffff"/>']
    bx, by = 200, 34
    board(body, bx, by, 150, 130, 'AL-RX')
    px = bx + 16
    column_heads(body, px, by + 12)
    rows = {}
    for i, (label, pins, plugged) in enumerate([('CH0', (1, 1, 1), True),
                                                ('CH1', (1, 1, 1), True),
                                                ('CH2', (1, 1, 1), False),
                                                ('PWR', (0, 1, 1), True)]):
        rows[label] = header(body, px, by + 30 + i * 26, label, pins, plugged)
    # The board's own parts: button, RGB LED, antenna inside.
    body.append(f'<circle cx="{bx + 118}" cy="{by + 58}" r="7" fill="#dddddd" stroke="#333"/>')
    body.append(text(bx + 118, by + 68, 'BUTTON', size=4, colour='#ffffff', width=0.7,
                     anchor='middle'))
    led(body, bx + 108, by + 90, '#e03030')
    led(body, bx + 118, by + 90, '#30c040')
    led(body, bx + 128, by + 90, '#3060e0', None)
    body.append(text(bx + 118, by + 97, 'RGB LED', size=4, colour='#ffffff', width=0.7,
                     anchor='middle'))
    body.append(text(bx + 118, by + 114, 'ANTENNA INSIDE', size=4, colour='#ffffff', width=0.7,
                     anchor='middle'))
    plug_left = px - 5
    cable(body, servo(body, 70, 14), plug_left, rows['CH0'])
    cable(body, flight_control(body, 110, 74), plug_left, rows['CH1'], dashed=True)
    power = rows['PWR']
    cable(body, battery(body, 110, 136), plug_left, [(None, None), power[1], power[2]])
    body.append(text(200, 176, 'SERVO TO CH0   9V BATTERY TO PWR   CH1 OPTIONAL', size=5,
                     colour='#333', anchor='middle'))
    return svg(400, 192, body)


def controller_picture():
    body = ['<rect x="0" y="0" width="461" height="219" fill="#ffffff"/>']
    bx, by = 250, 30
    board(body, bx, by, 170, 150, 'VX')
    px = bx + 16
    column_heads(body, px, by + 12)
    rows = {}
    for i, (label, pins) in enumerate([('CH0', (1, 1, 1)), ('CH1', (1, 1, 1)),
                                       ('CH2', (1, 1, 1)), ('PWR', (0, 1, 1))]):
        rows[label] = header(body, px, by + 32 + i * 30, label, pins, True)
    # USB socket and the LED row: three red LEDs and a green one.
    body.append(f'<rect x="{bx + 150}" y="{by + 60}" width="26" height="20" rx="2" fill="#c8c8c8" '
                f'stroke="#555"/>')
    body.append(text(bx + 140, by + 67, 'USB', size=5, colour='#ffffff', width=0.9, anchor='end'))
    for i, label in enumerate(['1', '2', '3']):
        led(body, bx + 104 + i * 11, by + 112, '#e03030', label)
    led(body, bx + 137, by + 112, '#30c040')
    body.append(text(bx + 120, by + 126, 'LEDS', size=4, colour='#ffffff', width=0.7,
                     anchor='middle'))
    plug_left = px - 5
    cable(body, radio_receiver(body, 120, 20), plug_left, rows['CH0'])
    cable(body, flight_control(body, 60, 66), plug_left, rows['CH1'], dashed=True)
    cable(body, servo(body, 120, 110), plug_left, rows['CH2'])
    power = rows['PWR']
    cable(body, battery(body, 50, 160), plug_left, [(None, None), power[1], power[2]])
    body.append(text(230, 204, 'RADIO TO CH0   SERVO TO CH2   9V BATTERY TO PWR   CH1 OPTIONAL',
                     size=5, colour='#333', anchor='middle'))
    return svg(461, 219, body)


def led_bitmap(colour, glow):
    body = [f'<rect x="0" y="0" width="7" height="8" fill="none"/>',
            f'<circle cx="3.5" cy="4" r="3.2" fill="{colour}" stroke="#202020" stroke-width="0.5"/>']
    if glow:
        body.append('<circle cx="2.6" cy="3" r="1" fill="#ffffff" fill-opacity="0.7"/>')
    return svg(7, 8, body)


def icon():
    body = ['<rect x="1" y="1" width="30" height="30" rx="6" fill="#1f4e8c"/>',
            # A canopy over the lines and a drone body hanging below.
            '<path d="M5,14 C5,5 27,5 27,14 Z" fill="#f2c200" stroke="#ffffff" stroke-width="1"/>',
            '<path d="M5,14 L16,24 M27,14 L16,24 M11,14 L16,24 M21,14 L16,24" fill="none" '
            'stroke="#ffffff" stroke-width="0.9"/>',
            '<rect x="12" y="23" width="8" height="4" rx="1" fill="#ffffff"/>',
            '<path d="M9,25 L12,25 M20,25 L23,25" stroke="#ffffff" stroke-width="1.2"/>']
    return svg(32, 32, body)


if __name__ == '__main__':
    files = {
        'wiring_receiver.svg': receiver_picture(),
        'wiring_controller.svg': controller_picture(),
        'led_green.svg': led_bitmap('#30d040', True),
        'led_red.svg': led_bitmap('#e82020', True),
        'led_dark.svg': led_bitmap('#4a4a4a', False),
        'icon.svg': icon(),
    }
    for name, content in files.items():
        with open(name, 'w') as out:
            out.write(content)
