#!/usr/bin/env python3
"""Writes sis-export-2027-28.xlsx (run it here to make it again): a school
information system's calendar export as Excel saves it, a title row, a header
"Event | Start | End", date-typed cells, shared strings, a second sheet of
events."""
import datetime
import zipfile

MAIN = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
REL = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
CT = ('<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
      '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
      '<Default Extension="xml" ContentType="application/xml"/>'
      '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
      '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
      '<Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
      '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
      '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
      '</Types>')
STYLES = (f'<styleSheet xmlns="{MAIN}"><cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="14" applyNumberFormat="1"/>'
          '</cellXfs></styleSheet>')


def rels(items):
    return ('<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            + ''.join(f'<Relationship Id="{i}" Type="{REL}/{t}" Target="{g}"/>' for i, t, g in items)
            + '</Relationships>')


strings = []


def text(ref, value):
    if value not in strings:
        strings.append(value)
    return f'<c r="{ref}" t="s"><v>{strings.index(value)}</v></c>'


def date(ref, iso):
    serial = (datetime.date.fromisoformat(iso) - datetime.date(1899, 12, 30)).days
    return f'<c r="{ref}" s="1"><v>{serial}</v></c>'


def sheet(rows):
    out = f'<worksheet xmlns="{MAIN}"><sheetData>'
    for n, row in enumerate(rows, 1):
        if not row:
            continue
        cells = ''
        for col, value in zip('ABCD', row):
            ref = f'{col}{n}'
            cells += date(ref, value) if value[:2] == '20' and value[4] == '-' else text(ref, value)
        out += f'<row r="{n}">{cells}</row>'
    return out + '</sheetData></worksheet>'


calendar = sheet([
    ['Oakridge Community School - Calendar Export 2027/28'],
    [],
    ['Event', 'Start', 'End', 'Type'],
    ['Autumn Term', '2027-09-02', '2027-12-17', 'Term'],
    ['Autumn Half Term', '2027-10-25', '2027-10-29', 'Holiday'],
    ['INSET Day', '2027-09-01', '2027-09-01', 'Staff Development'],
    ['Spring Term', '2028-01-04', '2028-03-31', 'Term'],
    ['Spring Half Term', '2028-02-14', '2028-02-18', 'Holiday'],
    ['Summer Term', '2028-04-18', '2028-07-21', 'Term'],
    ['Summer Half Term', '2028-05-29', '2028-06-02', 'Holiday'],
    ['INSET Day', '2028-06-05', '2028-06-05', 'Staff Development'],
])
events = sheet([
    ['Event', 'Start', 'End'],
    ['Harvest Festival', '2027-10-08', '2027-10-08'],
    ['Year 6 Residential', '2028-06-19', '2028-06-21'],
])
shared = (f'<sst xmlns="{MAIN}" count="{len(strings)}" uniqueCount="{len(strings)}">'
          + ''.join(f'<si><t>{s}</t></si>' for s in strings) + '</sst>')
with zipfile.ZipFile('sis-export-2027-28.xlsx', 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('[Content_Types].xml', CT)
    z.writestr('_rels/.rels', rels([('rId1', 'officeDocument', 'xl/workbook.xml')]))
    z.writestr('xl/workbook.xml', f'<workbook xmlns="{MAIN}" xmlns:r="{REL}"><workbookPr/><sheets>'
               '<sheet name="Calendar" sheetId="1" r:id="rId1"/><sheet name="Events" sheetId="2" r:id="rId2"/>'
               '</sheets></workbook>')
    z.writestr('xl/_rels/workbook.xml.rels', rels([('rId1', 'worksheet', 'worksheets/sheet1.xml'),
                                                   ('rId2', 'worksheet', 'worksheets/sheet2.xml'),
                                                   ('rId3', 'styles', 'styles.xml'),
                                                   ('rId4', 'sharedStrings', 'sharedStrings.xml')]))
    z.writestr('xl/styles.xml', STYLES)
    z.writestr('xl/sharedStrings.xml', shared)
    z.writestr('xl/worksheets/sheet1.xml', calendar)
    z.writestr('xl/worksheets/sheet2.xml', events)
