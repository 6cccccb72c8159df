#!/usr/bin/env python3
"""Writes the workbooks the spreadsheet reader's tests read (run it here to
make them again): an .xlsx as generators write them (parts named from the
package root, inline strings), an .xlsx as Excel writes it (shared strings,
1904 dates), and an .ods with merged cells."""
import zipfile

CT = ('<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
      '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
      '<Default Extension="xml" ContentType="application/xml"/>'
      '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
      '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
      '<Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
      '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
      '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
      '</Types>')
REL = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
MAIN = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'


def rels(items):
    return ('<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            + ''.join(f'<Relationship Id="{i}" Type="{REL}/{t}" Target="{g}"/>' for i, t, g in items)
            + '</Relationships>')


STYLES = (f'<styleSheet xmlns="{MAIN}"><numFmts count="2"><numFmt numFmtId="164" formatCode="dddd d mmmm yyyy"/>'
          '<numFmt numFmtId="165" formatCode="[h]:mm"/></numFmts>'
          '<cellStyleXfs count="1"><xf numFmtId="14"/></cellStyleXfs>'
          '<cellXfs count="5"><xf numFmtId="0"/><xf numFmtId="164"/><xf numFmtId="14"/><xf numFmtId="20"/>'
          '<xf numFmtId="165"/></cellXfs></styleSheet>')


def workbook(date1904, sheets):
    pr = '<workbookPr date1904="1"/>' if date1904 else '<workbookPr/>'
    return (f'<workbook xmlns="{MAIN}" xmlns:r="{REL}">{pr}<sheets>'
            + ''.join(f'<sheet name="{n}" sheetId="{k + 1}" r:id="rId{k + 1}"/>' for k, n in enumerate(sheets))
            + '</sheets></workbook>')


def write(name, parts, stored_first=None):
    with zipfile.ZipFile(name, 'w', zipfile.ZIP_DEFLATED) as z:
        if stored_first:
            z.writestr(zipfile.ZipInfo(stored_first[0]), stored_first[1], compress_type=zipfile.ZIP_STORED)
        for n, data in parts:
            z.writestr(n, data)


def inline(ref, text, style=''):
    return f'<c r="{ref}" t="inlineStr"{style}><is><t>{text}</t></is></c>'


# As a generator writes it: every part named from the root, inline strings.
sheet1 = (f'<worksheet xmlns="{MAIN}"><sheetData>'
          f'<row r="1">{inline("A1", "Stoke Primary")}<c r="D1" t="inlineStr"></c></row>'
          f'<row r="3">{inline("A3", "Term")}{inline("B3", "Starts")}{inline("C3", "Ends")}{inline("D3", "Days")}</row>'
          f'<row r="4">{inline("A4", "Autumn")}<c r="B4" s="1"><v>45903</v></c><c r="C4" s="2"><v>45975.5</v></c>'
          '<c r="D4"><v>73</v></c></row>'
          '<row r="5"><c r="B5" s="3"><v>0.375</v></c><c r="C5" t="str"><f>"Half"&amp;" term"</f><v>Half term</v></c>'
          '<c r="D5" t="d"><v>2026-02-16T00:00:00</v></c><c r="E5" t="b"><v>1</v></c></row>'
          '<row r="6"><c r="A6" t="inlineStr"><is><r><t>Spring</t></r><r><t xml:space="preserve"> term_x000D_</t></r></is></c>'
          '<c r="B6" s="4"><v>1.5</v></c></row>'
          '</sheetData><mergeCells count="2"><mergeCell ref="A1:D1"/><mergeCell ref="A4:A5"/></mergeCells></worksheet>')
sheet2 = f'<worksheet xmlns="{MAIN}"><sheetData><row r="2">{inline("B2", "Notes only")}</row></sheetData></worksheet>'
write('rooted-inline.xlsx', [
    ('[Content_Types].xml', CT),
    ('_rels/.rels', rels([('rId1', 'officeDocument', '/xl/workbook.xml')])),
    ('xl/workbook.xml', workbook(False, ['Term dates', 'Notes'])),
    ('xl/_rels/workbook.xml.rels', rels([('rId1', 'worksheet', '/xl/worksheets/sheet1.xml'),
                                         ('rId2', 'worksheet', '/xl/worksheets/sheet2.xml'),
                                         ('rId3', 'styles', '/xl/styles.xml')])),
    ('xl/styles.xml', STYLES),
    ('xl/worksheets/sheet1.xml', sheet1),
    ('xl/worksheets/sheet2.xml', sheet2),
])

# As Excel writes it: relative names, shared strings (a rich run, a phonetic
# guide), dates counted from 1904.
shared = (f'<sst xmlns="{MAIN}"><si><t>Term</t></si><si><t>First day</t></si>'
          '<si><r><rPr><b/></rPr><t>INSET</t></r><r><t xml:space="preserve"> day</t></r><rPh><t>x</t></rPh></si></sst>')
sheet = (f'<worksheet xmlns="{MAIN}"><sheetData>'
         '<row r="2"><c r="B2" t="s"><v>0</v></c><c r="C2" t="s"><v>1</v></c></row>'
         '<row r="3"><c r="B3" t="s"><v>2</v></c><c r="C3" s="2"><v>44441</v></c></row>'
         '<row><c t="s"><v>2</v></c><c s="1"><v>44444</v></c></row>'
         '</sheetData></worksheet>')
write('excel-1904.xlsx', [
    ('[Content_Types].xml', CT),
    ('_rels/.rels', rels([('rId1', 'officeDocument', 'xl/workbook.xml')])),
    ('xl/workbook.xml', workbook(True, ['2025-26'])),
    ('xl/_rels/workbook.xml.rels', rels([('rId1', 'worksheet', 'worksheets/sheet1.xml'),
                                         ('rId2', 'styles', 'styles.xml'),
                                         ('rId3', 'sharedStrings', 'sharedStrings.xml')])),
    ('xl/styles.xml', STYLES),
    ('xl/sharedStrings.xml', shared),
    ('xl/worksheets/sheet1.xml', sheet),
])

# OpenDocument: a title over three columns, a label over two rows, dates.
T = 'urn:oasis:names:tc:opendocument:xmlns:table:1.0'
O = 'urn:oasis:names:tc:opendocument:xmlns:office:1.0'
X = 'urn:oasis:names:tc:opendocument:xmlns:text:1.0'


def s(text, extra=''):
    return f'<table:table-cell office:value-type="string"{extra}><text:p>{text}</text:p></table:table-cell>'


def d(iso):
    return f'<table:table-cell office:value-type="date" office:date-value="{iso}"><text:p>{iso}</text:p></table:table-cell>'


COLS3 = ' table:number-columns-spanned="3"'
ROWS2 = ' table:number-rows-spanned="2"'
content = (f'<?xml version="1.0" encoding="UTF-8"?><office:document-content xmlns:office="{O}" xmlns:table="{T}" xmlns:text="{X}" office:version="1.2">'
           '<office:body><office:spreadsheet><table:table table:name="2025-26">'
           f'<table:table-row>{s("Callow Croft Term Dates", COLS3)}'
           '<table:covered-table-cell table:number-columns-repeated="2"/></table:table-row>'
           f'<table:table-row>{s("Term")}{s("Date")}{s("Note")}</table:table-row>'
           f'<table:table-row>{s("Term 1", ROWS2)}{d("2025-09-01")}{s("INSET Day")}</table:table-row>'
           f'<table:table-row><table:covered-table-cell/>{d("2025-09-02T00:00:00")}{s("INSET Day")}</table:table-row>'
           f'<table:table-row>{s("Term 2")}{s("Monday 3rd November 2025 to Friday 19th December 2025")}</table:table-row>'
           '</table:table></office:spreadsheet></office:body></office:document-content>')
manifest = ('<?xml version="1.0" encoding="UTF-8"?><manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">'
            '<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>'
            '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/></manifest:manifest>')
write('merged.ods', [('content.xml', content), ('META-INF/manifest.xml', manifest)],
      stored_first=('mimetype', 'application/vnd.oasis.opendocument.spreadsheet'))
