#!/usr/bin/env python3
"""The page's bitmap font: the PC's 8 x 16 glyphs in code page 437 order.

Reads the VGA console fonts of Debian's console-setup-linux package
(/usr/share/consolefonts/*-VGA16.psf.gz, PSF 1 or 2, with their Unicode
tables), which all come from one VGA font under an MIT-style licence, and
writes OUTDIR/font.bin: 256 glyphs of 16 rows of 8 dots (bit 7 the left dot),
byte 0's glyph first, then 256 bytes that are 1 where the glyph came from a
font and 0 where no font had it (the page then draws that byte its own way).
Which byte is which character comes from the game's own table in
console/cp437.cpp. The font's licence goes beside it, in font-copyright.txt.

Without such a font, or without its licence, font.bin is empty, and the page
draws every cell its own way.
Usage: web-font.py SOURCE_DIR OUTDIR [FONT_DIR]
"""
import glob
import gzip
import os
import re
import struct
import sys

WIDTH, HEIGHT = 8, 16
# Where the fonts lack a picture of code page 437, a look-alike they have.
LOOK_ALIKES = {0x25BA: 0x25B6, 0x25C4: 0x25C0}
LICENCE_DOC = '/usr/share/doc/console-setup-linux/copyright.fonts.gz'
LICENCE_SECTION = '== u_vga16.bdf'


def cp437_table(source):
    """The 256 code points of console/cp437.cpp's table, by byte."""
    text = open(os.path.join(source, 'console', 'cp437.cpp'), encoding='utf-8').read()
    start = text.index('kUnicode[] = {')
    body = re.sub(r'//[^\n]*', '', text[start:text.index('};', start)])
    points = [int(x, 16) for x in re.findall(r'0x([0-9A-Fa-f]+)', body)]
    if len(points) != 256:
        raise ValueError('console/cp437.cpp: %d code points, not 256' % len(points))
    return points


def read_psf(path):
    """Glyph bitmaps and {code point: glyph} of an 8 x 16 PSF font, or None.

    A glyph counts only for the first code point it lists: the others are
    stand-ins (a single line for a double one, an arrow for a pointer) that
    the console accepts but a PC never showed."""
    data = gzip.open(path).read()
    if data[:2] == b'\x36\x04':
        mode, size = data[2], data[3]
        count, offset, width, height = (512 if mode & 1 else 256), 4, 8, size
        if not mode & 2:
            return None
        table, unit = data[offset + count * size:], 2
    elif data[:4] == b'\x72\xb5\x4a\x86':
        _, _, offset, flags, count, size, height, width = struct.unpack('<8I', data[:32])
        if not flags & 1:
            return None
        table, unit = data[offset + count * size:], 0
    else:
        return None
    if (width, height, size) != (WIDTH, HEIGHT, HEIGHT):
        return None
    glyphs = [data[offset + i * size:offset + (i + 1) * size] for i in range(count)]
    points = {}
    pos = 0
    for g in range(count):
        in_sequence = False
        first = True
        while True:
            if unit == 2:
                (u,) = struct.unpack('<H', table[pos:pos + 2])
                pos += 2
                end, seq = 0xFFFF, 0xFFFE
            else:
                u = table[pos]
                if u in (0xFF, 0xFE):
                    pos += 1
                else:
                    length = 1 + (u >= 0xC0) + (u >= 0xE0) + (u >= 0xF0)
                    u = ord(table[pos:pos + length].decode('utf-8'))
                    pos += length
                    u += 0x110000  # a code point, never a marker
                end, seq = 0xFF, 0xFE
            if u == end:
                break
            if u == seq:
                in_sequence = True
            elif not in_sequence and first:
                points.setdefault(u % 0x110000, g)
                first = False
    return glyphs, points


def licence():
    """The licence of the VGA font, as its Debian package states it, or None."""
    try:
        text = gzip.open(LICENCE_DOC).read().decode('utf-8')
    except OSError:
        return None
    start = text.find(LICENCE_SECTION)
    if start < 0:
        return None
    end = text.find('\n== ', start + len(LICENCE_SECTION))
    # The package's word on console fonts in general, then the VGA font's own.
    preface = text[:text.find('\n\n')].strip()
    return preface + '\n\n' + text[start:end if end > 0 else len(text)].strip() + '\n'


def main():
    source, out = sys.argv[1], sys.argv[2]
    font_dir = sys.argv[3] if len(sys.argv) > 3 else '/usr/share/consolefonts'
    paths = sorted(p for p in glob.glob(os.path.join(font_dir, '*-VGA16.psf.gz'))
                   if 'Terminus' not in os.path.basename(p))
    paths.sort(key=lambda p: not os.path.basename(p).startswith('Uni2-'))
    fonts = [f for f in map(read_psf, paths) if f]
    notice = licence()
    target = os.path.join(out, 'font.bin')
    if not fonts or notice is None:
        open(target, 'wb').close()
        if os.path.exists(os.path.join(out, 'font-copyright.txt')):
            os.remove(os.path.join(out, 'font-copyright.txt'))
        print('web-font: no VGA console font with its licence: the page draws its own glyphs')
        return
    bitmaps = bytearray(256 * HEIGHT)
    found = bytearray(256)
    for byte, point in enumerate(cp437_table(source)):
        if byte == 0:
            continue  # a blank cell
        for p in (point, LOOK_ALIKES.get(point)):
            hit = next((f for f in fonts if p in f[1]), None)
            if hit:
                bitmaps[byte * HEIGHT:(byte + 1) * HEIGHT] = hit[0][hit[1][p]]
                found[byte] = 1
                break
    with open(target, 'wb') as f:
        f.write(bitmaps + found)
    with open(os.path.join(out, 'font-copyright.txt'), 'w', encoding='utf-8') as f:
        f.write('The 8 x 16 glyphs in font.bin come from the VGA console fonts of Debian\'s\n'
                'console-setup-linux package, which states their licence as follows.\n\n')
        f.write(notice)
    print('web-font: %d of 255 glyphs from %d VGA console fonts' % (sum(found), len(fonts)))


if __name__ == '__main__':
    main()
