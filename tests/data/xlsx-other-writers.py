#!/usr/bin/env python3
# Writes the same small table with openpyxl and with XlsxWriter (Debian
# python3-openpyxl, python3-xlsxwriter) into the folder given:
# openpyxl.xlsx and xlsxwriter.xlsx. Column A holds numbers under number
# formats that round them, B formulas, C texts and empty typed cells.
# The reader's test runs it and compares every cell with what it stored.
import sys

import openpyxl
import xlsxwriter

# (value, number format); None for the general form.
NUMBERS = [
    (3000.12345, '0.00'),
    (2.5, '0'),
    (0.0005, '0.000'),
    (1000.0, '0.000'),
    (5009.4150000000009, None),
    (0.1 + 0.2, None),
    (123456789012345.0, None),
    (1234567890.12345, None),
    (12.5, '0.00"m"'),
    (-1234.5, '#,##0.000'),
]


def write_openpyxl(path):
    book = openpyxl.Workbook()
    sheet = book.active
    for row, (value, code) in enumerate(NUMBERS, start=1):
        cell = sheet.cell(row=row, column=1, value=value)
        if code:
            cell.number_format = code
    sheet['B1'] = '=A4+1'  # openpyxl stores no result
    sheet['C1'] = 'K0+020'
    book.save(path)


def write_xlsxwriter(path):
    book = xlsxwriter.Workbook(path)
    sheet = book.add_worksheet()
    for row, (value, code) in enumerate(NUMBERS):
        sheet.write_number(row, 0, value, book.add_format({'num_format': code}) if code else None)
    sheet.write_formula('B1', '=A4+1')        # stores 0 and asks to be computed on opening
    sheet.write_formula('B2', '=A4+2', None, 1002)
    sheet.write_string('C1', 'K0+020')
    sheet.write_blank('C2', None, book.add_format({'bold': True}))
    book.close()


if __name__ == '__main__':
    write_openpyxl(sys.argv[1] + '/openpyxl.xlsx')
    write_xlsxwriter(sys.argv[1] + '/xlsxwriter.xlsx')
