#!/usr/bin/env python3
"""Draws the pavement program's toolbar, tree and window pictures as XPM files into
data/icons/kestravo3/ (16 x 16 pictures by image list and key; the window's 32 x 32 picture).
Run it again after changing a picture; the XPM files are committed."""
import math
import os

PALETTE = {
    ' ': 'None', 'k': '#000000', 'g': '#808080', 'l': '#C0C0C0', 'w': '#FFFFFF',
    'r': '#C00000', 'R': '#FF4040', 'G': '#008000', 'L': '#40C040', 'b': '#0040C0',
    'B': '#4080FF', 'y': '#E0C000', 'Y': '#FFF080', 'o': '#E07000', 'n': '#805020',
    'c': '#A0C8E8', 'd': '#404040',
}


class Canvas:
    def __init__(self, size=16):
        self.n = size
        self.px = [[' '] * size for _ in range(size)]

    def dot(self, x, y, c):
        if 0 <= x < self.n and 0 <= y < self.n:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, fill=None, edge='k'):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                border = x in (x0, x1) or y in (y0, y1)
                if border and edge:
                    self.dot(x, y, edge)
                elif fill:
                    self.dot(x, y, fill)

    def line(self, x0, y0, x1, y1, c):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.dot(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), c)

    def circle(self, cx, cy, r, fill=None, edge='k'):
        for y in range(self.n):
            for x in range(self.n):
                d = math.hypot(x - cx, y - cy)
                if edge and abs(d - r) < 0.6:
                    self.dot(x, y, edge)
                elif fill and d < r - 0.4:
                    self.dot(x, y, fill)

    def poly(self, points, fill, edge='k'):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        for y in range(min(ys), max(ys) + 1):
            for x in range(min(xs), max(xs) + 1):
                if inside(points, x + 0.5, y + 0.5):
                    self.dot(x, y, fill)
        if edge:
            for a, b in zip(points, points[1:] + points[:1]):
                self.line(a[0], a[1], b[0], b[1], edge)

    def xpm(self, name):
        used = sorted({c for row in self.px for c in row})
        lines = ['/* XPM */', 'static const char* %s[] = {' % name,
                 '"%d %d %d 1",' % (self.n, self.n, len(used))]
        lines += ['"%s c %s",' % (c, PALETTE[c]) for c in used]
        lines += ['"%s",' % ''.join(row) for row in self.px]
        lines[-1] = lines[-1].rstrip(',')
        lines.append('};')
        return '\n'.join(lines) + '\n'


def inside(points, x, y):
    hit = False
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            hit = not hit
    return hit


# Small parts the pictures share.
def page(c, x0=2, y0=1, x1=12, y1=14, lines=False):
    c.poly([(x0, y0), (x1 - 3, y0), (x1, y0 + 3), (x1, y1), (x0, y1)], 'w')
    c.line(x1 - 3, y0, x1 - 3, y0 + 3, 'k')
    c.line(x1 - 3, y0 + 3, x1, y0 + 3, 'k')
    if lines:
        for y in range(y0 + 5, y1 - 1, 2):
            c.line(x0 + 2, y, x1 - 2, y, 'g')


def plus(c, x, y, col='G'):
    c.rect(x - 3, y - 1, x + 3, y + 1, col, col)
    c.rect(x - 1, y - 3, x + 1, y + 3, col, col)


def cross(c, x, y, col='r'):
    for d in range(-3, 4):
        c.dot(x + d, y + d, col)
        c.dot(x + d + 1, y + d, col)
        c.dot(x + d, y - d, col)
        c.dot(x + d + 1, y - d, col)


def check(c, x, y, col='G'):
    for x0, y0, x1, y1 in ((x - 4, y, x - 2, y + 2), (x - 2, y + 2, x + 3, y - 3)):
        c.line(x0, y0, x1, y1, col)
        c.line(x0, y0 - 1, x1, y1 - 1, col)


def folder(c, opened=False):
    c.poly([(1, 4), (5, 4), (6, 5), (14, 5), (14, 13), (1, 13)], 'y')
    if opened:
        c.poly([(3, 8), (15, 8), (13, 13), (1, 13)], 'Y')


def magnifier(c, sign=None):
    c.circle(6, 6, 4, 'c', 'k')
    c.line(9, 9, 14, 14, 'n')
    c.line(10, 9, 14, 13, 'n')
    if sign:
        c.line(4, 6, 8, 6, 'k')
        if sign == '+':
            c.line(6, 4, 6, 8, 'k')


def arrow(c, col, left=False):
    pts = [(2, 6), (8, 6), (8, 2), (14, 8), (8, 14), (8, 10), (2, 10)]
    if left:
        pts = [(15 - x, y) for x, y in pts]
    c.poly(pts, col)


def printer(c):
    c.rect(4, 1, 11, 6, 'w')
    c.rect(1, 6, 14, 11, 'l')
    c.rect(4, 10, 11, 14, 'w')
    c.dot(12, 8, 'L')


def disk(c):
    c.rect(1, 1, 14, 14, 'b')
    c.rect(4, 1, 11, 6, 'w')
    c.rect(4, 9, 11, 14, 'l')
    c.rect(9, 2, 10, 5, 'g', None)


def clock(c):
    c.circle(7, 7, 6, 'w', 'k')
    c.line(7, 7, 7, 3, 'k')
    c.line(7, 7, 10, 9, 'r')


def slab(c):
    # A concrete pavement in perspective with its joints.
    c.poly([(4, 2), (11, 2), (15, 14), (0, 14)], 'l')
    c.line(3, 6, 12, 6, 'g')
    c.line(1, 10, 13, 10, 'g')
    c.line(7, 2, 7, 14, 'Y')


def draw(key):
    c = Canvas()
    k = key.lower()
    if k in ('new',):
        page(c); c.dot(12, 1, 'y'); c.dot(13, 0, 'y'); c.dot(14, 1, 'y')
    elif k == 'open':
        folder(c, True)
    elif k in ('save', 'save2'):
        disk(c)
    elif k == 'print':
        printer(c)
    elif k == 'printpreview':
        page(c, lines=True); magnifier(c)
    elif k == 'copy':
        page(c, 1, 1, 9, 11); page(c, 5, 4, 14, 15)
    elif k == 'strategycopy':
        page(c, 1, 1, 9, 11, True); page(c, 5, 4, 14, 15, True)
    elif k == 'cut':
        c.circle(4, 12, 2, None, 'k'); c.circle(11, 12, 2, None, 'k')
        c.line(5, 10, 10, 1, 'g'); c.line(10, 10, 5, 1, 'g')
    elif k == 'paste':
        c.rect(2, 2, 12, 15, 'n'); c.rect(5, 1, 9, 3, 'l'); page(c, 6, 6, 15, 15)
    elif k == 'exclama':
        c.poly([(7, 1), (14, 14), (1, 14)], 'y'); c.line(7, 5, 7, 10, 'k'); c.dot(7, 12, 'k')
    elif k == 'stop':
        c.poly([(5, 1), (10, 1), (14, 5), (14, 10), (10, 14), (5, 14), (1, 10), (1, 5)], 'r')
        c.rect(4, 7, 11, 8, 'w', 'w')
    elif k == 'help':
        c.circle(7, 7, 6, 'B', 'b')
        for x, y in ((5, 4), (6, 3), (7, 3), (8, 3), (9, 4), (9, 5), (8, 6), (7, 7), (7, 8)):
            c.dot(x, y, 'w')
        c.dot(7, 10, 'w')
    elif k == 'tools':
        c.line(3, 12, 10, 5, 'g'); c.line(4, 12, 11, 5, 'd'); c.circle(11, 4, 2, None, 'd')
    elif k == 'close':
        page(c); cross(c, 7, 9)
    elif k == 'strategyadd':
        page(c, lines=True); plus(c, 11, 11)
    elif k == 'strategydelete':
        page(c, lines=True); cross(c, 10, 10)
    elif k == 'strategyvalidate':
        page(c, lines=True); check(c, 10, 11)
    elif k == 'analyze':
        c.poly([(3, 1), (14, 8), (3, 14)], 'L', 'G')
    elif k == 'reportcreate':
        page(c, lines=True); c.rect(9, 9, 13, 13, 'y', 'o')
    elif k == 'reportback':
        page(c, lines=True); arrow(c, 'B', left=True)
    elif k == 'pagesetup':
        page(c); c.rect(1, 12, 14, 14, 'y', 'k')
        for x in range(3, 14, 2):
            c.dot(x, 12, 'k')
    elif k == 'envpan':
        for pts in ([(7, 0), (10, 4), (4, 4)], [(7, 15), (10, 11), (4, 11)],
                    [(0, 7), (4, 4), (4, 10)], [(15, 7), (11, 4), (11, 10)]):
            c.poly(pts, 'd')
        c.rect(6, 4, 8, 11, 'd', 'd'); c.rect(4, 6, 11, 8, 'd', 'd')
    elif k == 'envselect':
        c.poly([(3, 1), (3, 13), (6, 10), (9, 15), (11, 14), (8, 9), (12, 9)], 'w')
    elif k == 'envzoomfit':
        magnifier(c); c.rect(4, 4, 8, 8, None, 'r')
    elif k == 'envzoomin':
        magnifier(c, '+')
    elif k == 'envzoomout':
        magnifier(c, '-')
    elif k == 'report':
        page(c, lines=True)
    elif k == 'comparison':
        c.rect(1, 8, 4, 14, 'B', 'b'); c.rect(6, 3, 9, 14, 'L', 'G'); c.rect(11, 6, 14, 14, 'o', 'n')
    elif k == 'project':
        c.poly([(8, 1), (15, 7), (1, 7)], 'r'); c.rect(3, 7, 13, 14, 'Y'); c.rect(7, 10, 9, 14, 'n')
    elif k == 'strategy':
        slab(c)
    elif k == 'lt':
        clock(c)
    elif k == 'arrow':
        arrow(c, 'k')
    elif k == 'arrowblue':
        arrow(c, 'B')
    elif k == 'arrowgreen':
        arrow(c, 'L')
    elif k == 'information':
        c.circle(7, 7, 6, 'B', 'b'); c.dot(7, 3, 'w'); c.line(7, 6, 7, 11, 'w'); c.dot(6, 6, 'w')
    elif k == 'materials':
        for x0, y0 in ((1, 10), (8, 10), (4, 5), (11, 5), (7, 0)):
            c.rect(x0, y0, x0 + 6, y0 + 4, 'o', 'n')
    elif k == 'environment':
        c.circle(5, 5, 3, 'y', 'o'); c.poly([(4, 12), (6, 9), (9, 8), (12, 9), (14, 12)], 'w', 'g')
    elif k == 'general':
        c.rect(2, 2, 13, 13, 'w'); c.rect(4, 4, 6, 6, 'B', 'b'); c.line(8, 5, 11, 5, 'g')
        c.rect(4, 9, 6, 11, 'B', 'b'); c.line(8, 10, 11, 10, 'g')
    elif k == 'geometry':
        c.poly([(1, 5), (10, 5), (14, 9), (5, 9)], 'l'); c.rect(1, 5, 1, 11, None, 'k')
        c.line(1, 11, 5, 14, 'k'); c.line(5, 9, 5, 14, 'k'); c.line(14, 9, 14, 11, 'k'); c.line(5, 14, 14, 11, 'k')
    elif k == 'construction':
        c.poly([(7, 1), (12, 13), (2, 13)], 'o', 'n'); c.line(4, 9, 10, 9, 'w'); c.rect(1, 13, 13, 14, 'd', 'd')
    elif k == 'folderc':
        folder(c)
    elif k == 'foldero':
        folder(c, True)
    elif k == 'traffic':
        c.rect(1, 4, 9, 11, 'B', 'b'); c.rect(9, 6, 14, 11, 'c', 'b')
        c.circle(4, 12, 1.6, 'd', 'k'); c.circle(11, 12, 1.6, 'd', 'k')
    else:
        raise SystemExit('no picture for ' + key)
    return c


def window_picture():
    c = Canvas(32)
    c.poly([(10, 3), (21, 3), (30, 28), (1, 28)], 'l')
    for y, x0, x1 in ((10, 7, 24), (18, 4, 27)):
        c.line(x0, y, x1, y, 'g')
    c.line(15, 3, 15, 28, 'Y')
    c.line(16, 3, 16, 28, 'Y')
    c.rect(0, 28, 31, 31, 'd', 'k')
    c.circle(25, 7, 5, 'B', 'b')
    c.line(25, 4, 25, 7, 'w')
    c.line(25, 7, 27, 9, 'w')
    return c


LISTS = {
    'ilView': ['report', 'comparison', 'project', 'strategy', 'lt'],
    'imlTree': ['arrow', 'information', 'materials', 'environment', 'general', 'geometry', 'construction',
                'folderc', 'ArrowBlue', 'traffic', 'ArrowGreen', 'foldero', 'lt'],
    'imlToolbarIcons': ['New', 'StrategyValidate', 'strategydelete', 'strategyadd', 'Open', 'Save2', 'Print',
                        'printpreview', 'Copy', 'Cut', 'Paste', 'Exclama', 'Stop', 'Help', 'Tools', 'Save', 'Close',
                        'lt'],
    'imlNavBar': ['analyze', 'printpreview', 'reportcreate', 'print', 'stop', 'reportback', 'pagesetup', 'envpan',
                  'envselect', 'envzoomfit', 'envzoomin', 'envzoomout', 'strategyadd', 'strategydelete',
                  'strategyvalidate', 'strategycopy', 'lt'],
}


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'data', 'icons', 'kestravo3')
    for image_list, keys in LISTS.items():
        folder_path = os.path.join(root, image_list)
        os.makedirs(folder_path, exist_ok=True)
        for key in keys:
            with open(os.path.join(folder_path, key + '.xpm'), 'w') as f:
                f.write(draw(key).xpm(key.lower()))
    with open(os.path.join(root, 'kestravo3.xpm'), 'w') as f:
        f.write(window_picture().xpm('kestravo3'))


if __name__ == '__main__':
    main()
