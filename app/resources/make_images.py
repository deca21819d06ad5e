#!/usr/bin/env python3
"""Draws the program's pictures in the 16-colour palette and writes them as
XPM (built into the program) and the icon also as PNG (installed with the
desktop entry). Run it after changing a drawing; its outputs are committed."""
import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent

# The standard 16-colour palette, one XPM character each.
PALETTE = {
    'k': '#000000', 'm': '#800000', 'g': '#008000', 'o': '#808000',
    'n': '#000080', 'p': '#800080', 't': '#008080', 's': '#C0C0C0',
    'd': '#808080', 'r': '#FF0000', 'l': '#00FF00', 'y': '#FFFF00',
    'b': '#0000FF', 'f': '#FF00FF', 'a': '#00FFFF', 'w': '#FFFFFF',
}


class Canvas:
    def __init__(self, width, height, fill):
        self.width, self.height = width, height
        self.pixels = [[fill] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour):
        for x in range(x0, x1 + 1):
            self.put(x, y0, colour)
            self.put(x, y1, colour)
        for y in range(y0, y1 + 1):
            self.put(x0, y, colour)
            self.put(x1, y, colour)

    def disc(self, cx, cy, radius, colour):
        for y in range(self.height):
            for x in range(self.width):
                if (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2:
                    self.put(x, y, colour)

    def text(self, x, y, word, colour, scale=1):
        for letter in word:
            rows = FONT[letter]
            for dy, row in enumerate(rows):
                for dx, bit in enumerate(row):
                    if bit == '#':
                        self.rect(x + dx * scale, y + dy * scale,
                                  x + dx * scale + scale - 1, y + dy * scale + scale - 1, colour)
            x += (len(rows[0]) + 1) * scale

    def xpm(self, name):
        used = sorted({c for row in self.pixels for c in row})
        lines = [f'"{self.width} {self.height} {len(used)} 1"']
        lines += [f'"{c} c {PALETTE[c]}"' for c in used]
        lines += [f'"{"".join(row)}"' for row in self.pixels]
        return f'/* XPM */\nstatic const char *{name}[] = {{\n' + ',\n'.join(lines) + '\n};\n'

    def png(self):
        raw = b''.join(
            b'\x00' + b''.join(bytes.fromhex(PALETTE[c][1:]) for c in row) for row in self.pixels)

        def chunk(kind, data):
            body = kind + data
            return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))

        header = struct.pack('>IIBBBBB', self.width, self.height, 8, 2, 0, 0, 0)
        return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
                chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


# A 5 x 7 pixel font for the few letters drawn.
FONT = {
    'D': ['####.', '#...#', '#...#', '#...#', '#...#', '#...#', '####.'],
    'A': ['.###.', '#...#', '#...#', '#####', '#...#', '#...#', '#...#'],
    'R': ['####.', '#...#', '#...#', '####.', '#.#..', '#..#.', '#...#'],
    'N': ['#...#', '##..#', '#.#.#', '#..##', '#...#', '#...#', '#...#'],
    'E': ['#####', '#....', '#....', '####.', '#....', '#....', '#####'],
    'L': ['#....', '#....', '#....', '#....', '#....', '#....', '#####'],
    'V': ['#...#', '#...#', '#...#', '#...#', '#...#', '.#.#.', '..#..'],
    'X': ['#...#', '#...#', '.#.#.', '..#..', '.#.#.', '#...#', '#...#'],
    '4': ['...#.', '..##.', '.#.#.', '#..#.', '#####', '...#.', '...#.'],
    '0': ['.###.', '#...#', '#..##', '#.#.#', '##..#', '#...#', '.###.'],
}


def lamp(fill):
    """Bitmaps 141 and 143: a round lamp 8 pixels across with a black outline
    in the top-left 8 x 8 pixels of a light grey 10 x 10 square."""
    shape = ['..kkkk..', '.kFFFFk.', 'kFFFFFFk', 'kFFFFFFk',
             'kFFFFFFk', 'kFFFFFFk', '.kFFFFk.', '..kkkk..']
    canvas = Canvas(10, 10, 's')
    for y, row in enumerate(shape):
        for x, c in enumerate(row):
            if c == 'k':
                canvas.put(x, y, 'k')
            elif c == 'F':
                canvas.put(x, y, fill)
    return canvas


def logo():
    """Bitmap 135, 80 x 99: the maker's mark, its name and a card."""
    canvas = Canvas(80, 99, 'w')
    canvas.rect(8, 4, 71, 55, 'n')
    canvas.disc(40, 30, 19, 'b')
    canvas.text(19, 16, 'D', 'w', scale=4)
    canvas.rect(8, 52, 71, 55, 'y')
    canvas.text(8, 62, 'DARNEL', 'n', scale=2)
    canvas.text(27, 80, 'VX40', 'k')
    canvas.rect(6, 90, 73, 96, 'g')
    for slot in range(8):
        canvas.rect(9 + slot * 8, 91, 14 + slot * 8, 95, 's')
    return canvas


def icon():
    """Icon 128, 32 x 32: a card with eight slots and its USB plug."""
    canvas = Canvas(32, 32, 'w')
    canvas.rect(1, 6, 30, 25, 'g')
    canvas.frame(1, 6, 30, 25, 'k')
    for slot in range(8):
        x = 3 + slot * 3
        canvas.rect(x, 9, x + 1, 21, 's')
        canvas.put(x, 11, 'l' if slot % 2 else 'r')
    canvas.rect(12, 26, 19, 30, 'd')
    canvas.rect(14, 27, 17, 28, 'k')
    canvas.rect(3, 2, 28, 4, 'n')
    return canvas


def main():
    (HERE / 'bitmap_141.xpm').write_text(lamp('r').xpm('bitmap_141'))
    (HERE / 'bitmap_143.xpm').write_text(lamp('l').xpm('bitmap_143'))
    (HERE / 'bitmap_135.xpm').write_text(logo().xpm('bitmap_135'))
    picture = icon()
    (HERE / 'icon_128.xpm').write_text(picture.xpm('icon_128'))
    (HERE / 'vx40-config.png').write_bytes(picture.png())


if __name__ == '__main__':
    main()
