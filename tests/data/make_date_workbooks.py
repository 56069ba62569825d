#!/usr/bin/env python3
"""Writes the small .xls workbooks of the reader's date, time, number and stream-name tests.

    python3 tests/data/make_date_workbooks.py   # rewrites the four files beside it

excel_dates.xls       1900 date system: one line per case, a label and a number under a
                      built-in or a custom number format (dates, times of day, elapsed times,
                      serials before 1900-03-01, zero, plain numbers).
excel_dates_1904.xls  the same kind of lines in a workbook counting from 1904-01-01.
excel_book_stream.xls an Excel 97-2003 workbook whose main stream is named "Book", the name
                      older Excel versions gave it.
excel_numbers.xls     one line per case, a label and a number in General format stored as
                      Excel stores it: a NUMBER, an RK (whole or hundredths, from an integer or
                      from the top bits of a double), a MULRK run or a formula's result.

The workbooks are BIFF8 records in an OLE2 compound file, laid out as Excel lays out a small
workbook: globals (code page, window, date system, fonts, number formats, cell formats, style,
sheets, shared strings), then each sheet's cells.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def record(kind, body=b""):
    return struct.pack("<HH", kind, len(body)) + body


def bof(kind):
    return record(0x0809, struct.pack("<HHHHII", 0x0600, kind, 0x0DBB, 0x07CC, 0, 6))


def utf16(s):
    return s.encode("utf-16-le")


def string16(s):  # BIFF8 unicode string with a two-byte length
    return struct.pack("<HB", len(s), 1) + utf16(s)


def string8(s):  # with a one-byte length
    return struct.pack("<BB", len(s), 1) + utf16(s)


def font():
    return record(0x0031, struct.pack("<HHHHHBBBB", 220, 0, 0x7FFF, 400, 0, 0, 0, 134, 0) + string8("宋体"))


def xf(number_format, style):
    return record(
        0x00E0,
        struct.pack(
            "<HHHBBBBIIH",
            0,
            number_format,
            0xFFF5 if style else 0x0001,
            0x20,
            0,
            0,
            0xF4 if style else 0x04,  # a cell format sets its own number format
            0,
            0,
            0x20C0,
        ),
    )


def rk_value(raw, hundredths):
    """An RK number: a 30-bit integer, or the top 30 bits of a double; hundredths when marked."""
    if isinstance(raw, int):
        assert -(1 << 29) <= raw < (1 << 29)
        rk = ((raw << 2) & 0xFFFFFFFF) | 2
    else:
        bits = struct.unpack("<Q", struct.pack("<d", raw))[0]
        assert bits & 0x3FFFFFFFF == 0, raw
        rk = bits >> 32
    return rk | (1 if hundredths else 0)


def number_record(r, col, xf_index, c):
    """The record of a number cell: (value, format), ("rk", raw, hundredths) or
    ("formula", result, tokens); a ("mulrk", [(raw, hundredths), ...]) run is mulrk_record."""
    if c[0] == "rk":
        return record(0x027E, struct.pack("<HHHI", r, col, xf_index, rk_value(c[1], c[2])))
    if c[0] == "formula":
        body = struct.pack("<HHHdHIH", r, col, xf_index, c[1], 0, 0, len(c[2])) + c[2]
        return record(0x0006, body)
    return record(0x0203, struct.pack("<HHHd", r, col, xf_index, c[0]))


def num_token(v):  # a constant in a formula: tNum
    return b"\x1F" + struct.pack("<d", v)


def workbook_stream(date1904, custom_formats, lines):
    """lines: rows of cells, each a text or a (number, format index) pair, or a number stored
    as number_record writes it; row 0 the headings."""
    numbers = [c for row in lines for c in row if isinstance(c, tuple) and not isinstance(c[0], str)]
    formats = sorted({c[1] for c in numbers} | {0})
    xf_of = {f: 15 + i for i, f in enumerate(formats)}
    strings = []
    for row in lines:
        for c in row:
            if isinstance(c, str) and c not in strings:
                strings.append(c)

    sheet = bof(0x0010)
    sheet += record(0x0200, struct.pack("<IIHHH", 0, len(lines), 0, max(len(r) for r in lines), 0))
    for r, row in enumerate(lines):
        col = 0
        for c in row:
            if isinstance(c, str):
                sheet += record(0x00FD, struct.pack("<HHHI", r, col, xf_of[0], strings.index(c)))
            elif c[0] == "mulrk":
                body = struct.pack("<HH", r, col)
                for raw, hundredths in c[1]:
                    body += struct.pack("<HI", xf_of[0], rk_value(raw, hundredths))
                sheet += record(0x00BD, body + struct.pack("<H", col + len(c[1]) - 1))
                col += len(c[1])
                continue
            else:
                sheet += number_record(r, col, xf_of[0] if isinstance(c[0], str) else xf_of[c[1]], c)
            col += 1
    sheet += record(0x023E, struct.pack("<HHHHHHHI", 0x06B6, 0, 0, 64, 0, 0, 0, 0))
    sheet += record(0x000A)

    g = bof(0x0005)
    g += record(0x0042, struct.pack("<H", 1200))
    g += record(0x003D, struct.pack("<HHHHHHHHH", 0x01E0, 0x005A, 0x3FCF, 0x2A4E, 0x0038, 0, 0, 1, 0x0258))
    g += record(0x0022, struct.pack("<H", 1 if date1904 else 0))
    g += font() * 4
    for index, code in sorted(custom_formats.items()):
        g += record(0x041E, struct.pack("<H", index) + string16(code))
    g += xf(0, True) * 15
    for f in formats:
        g += xf(f, False)
    g += record(0x0293, struct.pack("<HBB", 0x8000, 0, 0xFF))
    sheet_at = len(g) + 4
    g += record(0x0085, struct.pack("<IBB", 0, 0, 0) + string8("sheet1"))
    sst = struct.pack("<II", sum(isinstance(c, str) for row in lines for c in row), len(strings))
    for s in strings:
        sst += string16(s)
    g += record(0x00FC, sst)
    g += record(0x000A)
    g = g[:sheet_at] + struct.pack("<I", len(g)) + g[sheet_at + 4 :]
    return g + sheet


def directory_entry(name, kind, child, start, size):
    n = utf16(name) + (b"\0\0" if name else b"")
    return (
        n.ljust(64, b"\0")
        + struct.pack("<HBBIII", len(n), kind, 1, 0xFFFFFFFF, 0xFFFFFFFF, child)
        + b"\0" * 36
        + struct.pack("<III", start, size, 0)
    )


def compound_file(stream, stream_name):
    # Streams under 4096 bytes would go to the mini stream; the workbook is padded instead.
    stream = stream.ljust(4096, b"\0")
    size = len(stream)
    sectors = (size + 511) // 512
    stream = stream.ljust(sectors * 512, b"\0")
    directory = sectors
    fat_sector = sectors + 1
    fat = [i + 1 for i in range(sectors - 1)] + [0xFFFFFFFE, 0xFFFFFFFE, 0xFFFFFFFD]
    fat += [0xFFFFFFFF] * (128 - len(fat))
    header = b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + b"\0" * 16
    header += struct.pack("<HHHHH", 0x003E, 3, 0xFFFE, 9, 6) + b"\0" * 6
    header += struct.pack("<IIIIIIIII", 0, 1, directory, 0, 4096, 0xFFFFFFFE, 0, 0xFFFFFFFE, 0)
    header += struct.pack("<I", fat_sector) + struct.pack("<I", 0xFFFFFFFF) * 108
    entries = directory_entry("Root Entry", 5, 1, 0xFFFFFFFE, 0) + directory_entry(stream_name, 2, 0xFFFFFFFF, 0, size)
    entries += directory_entry("", 0, 0xFFFFFFFF, 0, 0) * 2
    return header + stream + entries + struct.pack("<128I", *fat)


# Number formats of the workbooks' own (indexes from 164); the built-in ones are not written,
# as Excel writes none of them: 14 yyyy/m/d, 18 h:mm AM/PM, 20 h:mm, 21 h:mm:ss,
# 22 yyyy/m/d h:mm, 32 h"时"mm"分", 46 [h]:mm:ss.
CUSTOM = {
    164: 'yyyy"年"m"月"d"日"',
    165: "[mm]:ss",
    166: "mm:ss",
    167: 'm"月"',
    168: "0.00",
    169: "yyyy-mm-dd hh:mm",
    170: "[h]:mm",
    171: '[Red]0.00;[Blue]"-"0.00',
}

DATES_1900 = [
    ["说明", "值"],
    ["时刻", (0.3, 21)],
    ["带日期的时刻", (46004.3, 20)],
    ["上午下午", (0.75, 18)],
    ["中文时刻", (0.3, 32)],
    ["分秒", (0.3, 166)],
    ["时长", (1.5, 46)],
    ["时长小时", (2.25, 170)],
    ["时长分钟", (0.5, 165)],
    ["日期", (46004, 14)],
    ["日期不显示时刻", (46004.75, 14)],
    ["中文日期", (46004, 164)],
    ["月份", (46004, 167)],
    ["日期时间", (46004.75, 22)],
    ["自定日期时间", (46004.5, 169)],
    ["最早日期", (1, 14)],
    ["二月末", (59, 14)],
    ["闰日", (60, 14)],
    ["三月一日", (61, 14)],
    ["零日期", (0, 14)],
    ["零时刻", (0, 21)],
    ["负日期", (-1, 14)],
    ["小数", (1.5, 168)],
    ["颜色小数", (2.5, 171)],
    ["常规", (46004, 0)],
]

DATES_1904 = [
    ["说明", "值"],
    ["零日期", (0, 14)],
    ["零时刻", (0, 21)],
    ["时刻", (0.3, 21)],
    ["日期时间", (0.5, 22)],
    ["日期", (44542, 14)],
    ["时长", (1.5, 46)],
]

NUMBERS = [
    ["说明", "值", "又一值"],
    ["身份证号", (110101199001011234, 0)],
    ["手机号", (13800138000, 0)],
    ["十五位", (123456789012345, 0)],
    ["十六位", (1234567890123456, 0)],
    ["小数之和", (0.1 + 0.2, 0)],
    ["负数", (-1234.5, 0)],
    ["三分之一", (1 / 3, 0)],
    ["极大", (1.2345678901234567e20, 0)],
    ["极小", (1.5e-10, 0)],
    ["RK整数", ("rk", 1234, False)],
    ["RK负整数", ("rk", -5, False)],
    ["RK百分之", ("rk", 1234, True)],
    ["RK小数", ("rk", 0.5, False)],
    ["RK小数百分之", ("rk", 100.5, True)],
    ["RK大数", ("rk", float(2**60), False)],
    ["MULRK", ("mulrk", [(110, False), (0.25, False)])],
    ["公式之和", ("formula", 0.1 + 0.2, num_token(0.1) + num_token(0.2) + b"\x03")],
    ["公式身份证号", ("formula", 110101199001011234.0, num_token(110101199001011234.0))],
    ["公式负大数", ("formula", -2.5e20, num_token(2.5e20) + b"\x13")],
    ["公式整数", ("formula", 6.0, b"\x1E\x02\x00\x1E\x03\x00\x05")],
]

BOOK = [
    ["会员卡号", "会员姓名", "卡内金额"],
    ["0001", "张三", (200, 0)],
]


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


if __name__ == "__main__":
    write("excel_dates.xls", compound_file(workbook_stream(False, CUSTOM, DATES_1900), "Workbook"))
    write("excel_dates_1904.xls", compound_file(workbook_stream(True, CUSTOM, DATES_1904), "Workbook"))
    write("excel_book_stream.xls", compound_file(workbook_stream(False, {}, BOOK), "Book"))
    write("excel_numbers.xls", compound_file(workbook_stream(False, {}, NUMBERS), "Workbook"))
