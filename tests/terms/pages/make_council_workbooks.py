#!/usr/bin/env python3
"""Writes council-years-2026-27.xlsx, office-halves-2027-28.ods,
ni-ardmore-ps-years-2026-27.xlsx, school-text-formulas-2027-28.xlsx and
trust-five-columns-2026-27.xlsx, ysgol-tymhorau-2027-28.ods,
sc-lochmore-council-2027-28.xlsx and sis-export-2027-28.xlsx (run it
here to make them again): workbooks as council and school offices keep them,
a merged title row, a merged header over two columns, a blank spacer column,
date-typed cells beside text cells, formulas with their cached values, a
sheet for each school year and a notes sheet."""
import datetime
import zipfile
from xml.sax.saxutils import escape

MAIN = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
REL = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'


def serial(iso):
    return (datetime.date.fromisoformat(iso) - datetime.date(1899, 12, 30)).days


def is_date(v):
    return isinstance(v, str) and len(v) == 10 and v[:2] == '20' and v[4] == '-'


def xlsx(path, sheets):
    """sheets: (name, rows, merges); a cell is text, an ISO date,
    ('=', formula, iso) a formula whose cached value is a date, or
    ('=s', formula, text) one whose cached value is text."""
    strings = []

    def sst(v):
        if v not in strings:
            strings.append(v)
        return strings.index(v)

    parts = []
    for name, rows, merges in sheets:
        out = f'<worksheet xmlns="{MAIN}"><sheetData>'
        for n, row in enumerate(rows, 1):
            cells = ''
            for c, v in enumerate(row):
                ref = f'{"ABCDEFGH"[c]}{n}'
                if v is None or v == '':
                    continue
                if isinstance(v, tuple) and v[0] == '=s':
                    cells += f'<c r="{ref}" t="str"><f>{escape(v[1])}</f><v>{escape(v[2])}</v></c>'
                elif isinstance(v, tuple):
                    cells += f'<c r="{ref}" s="1"><f>{v[1]}</f><v>{serial(v[2])}</v></c>'
                elif is_date(v):
                    cells += f'<c r="{ref}" s="1"><v>{serial(v)}</v></c>'
                else:
                    cells += f'<c r="{ref}" t="s"><v>{sst(v)}</v></c>'
            if cells:
                out += f'<row r="{n}">{cells}</row>'
        out += '</sheetData>'
        if merges:
            out += f'<mergeCells count="{len(merges)}">' + ''.join(
                f'<mergeCell ref="{m}"/>' for m in merges) + '</mergeCells>'
        parts.append((name, out + '</worksheet>'))
    ct = ('<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
          '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
          '<Default Extension="xml" ContentType="application/xml"/>'
          '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
          + ''.join(f'<Override PartName="/xl/worksheets/sheet{i}.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
                    for i in range(1, len(parts) + 1))
          + '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
          '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
          '</Types>')

    def rels(items):
        return ('<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                + ''.join(f'<Relationship Id="{i}" Type="{REL}/{t}" Target="{g}"/>' for i, t, g in items)
                + '</Relationships>')
    n = len(parts)
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        z.writestr('[Content_Types].xml', ct)
        z.writestr('_rels/.rels', rels([('rId1', 'officeDocument', 'xl/workbook.xml')]))
        z.writestr('xl/workbook.xml', f'<workbook xmlns="{MAIN}" xmlns:r="{REL}"><workbookPr/><sheets>'
                   + ''.join(f'<sheet name="{escape(p[0])}" sheetId="{i}" r:id="rId{i}"/>'
                             for i, p in enumerate(parts, 1))
                   + '</sheets></workbook>')
        z.writestr('xl/_rels/workbook.xml.rels',
                   rels([(f'rId{i}', 'worksheet', f'worksheets/sheet{i}.xml') for i in range(1, n + 1)]
                        + [(f'rId{n + 1}', 'styles', 'styles.xml'),
                           (f'rId{n + 2}', 'sharedStrings', 'sharedStrings.xml')]))
        z.writestr('xl/styles.xml', f'<styleSheet xmlns="{MAIN}"><cellXfs count="2"><xf numFmtId="0"/>'
                   '<xf numFmtId="14" applyNumberFormat="1"/></cellXfs></styleSheet>')
        z.writestr('xl/sharedStrings.xml', f'<sst xmlns="{MAIN}" count="{len(strings)}" uniqueCount="{len(strings)}">'
                   + ''.join(f'<si><t xml:space="preserve">{escape(s)}</t></si>' for s in strings) + '</sst>')
        for i, (_, body) in enumerate(parts, 1):
            z.writestr(f'xl/worksheets/sheet{i}.xml', body)


def ods(path, sheets):
    """sheets: (name, rows); a cell is text, an ISO date, None (blank), or
    ('span', n, value) a cell merged over n columns."""
    ns = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
          'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
          'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"')

    def cell(v):
        span = 1
        if isinstance(v, tuple):
            span, v = v[1], v[2]
        attr = f' table:number-columns-spanned="{span}"' if span > 1 else ''
        cov = '<table:covered-table-cell/>' * (span - 1)
        if v is None:
            return '<table:table-cell/>'
        if is_date(v):
            d = datetime.date.fromisoformat(v)
            return (f'<table:table-cell{attr} office:value-type="date" office:date-value="{v}">'
                    f'<text:p>{d.strftime("%d/%m/%Y")}</text:p></table:table-cell>{cov}')
        return (f'<table:table-cell{attr} office:value-type="string"><text:p>{escape(v)}</text:p>'
                f'</table:table-cell>{cov}')
    body = ''
    for name, rows in sheets:
        body += f'<table:table table:name="{escape(name)}">'
        for row in rows:
            if not row:
                body += '<table:table-row><table:table-cell table:number-columns-repeated="6"/></table:table-row>'
                continue
            body += '<table:table-row>' + ''.join(cell(v) for v in row) + '</table:table-row>'
        body += '</table:table>'
    content = (f'<?xml version="1.0" encoding="UTF-8"?><office:document-content {ns} office:version="1.2">'
               f'<office:body><office:spreadsheet>{body}</office:spreadsheet></office:body></office:document-content>')
    manifest = ('<?xml version="1.0" encoding="UTF-8"?><manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.2">'
                '<manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>'
                '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>'
                '</manifest:manifest>')
    with zipfile.ZipFile(path, 'w') as z:
        z.writestr(zipfile.ZipInfo('mimetype'), 'application/vnd.oasis.opendocument.spreadsheet')
        z.writestr('content.xml', content, zipfile.ZIP_DEFLATED)
        z.writestr('META-INF/manifest.xml', manifest, zipfile.ZIP_DEFLATED)


# A council's workbook: a sheet for each school year, a merged title, a blank
# spacer column B, half terms' ends as formulas from their Mondays, a notes
# column and a notes sheet.
def year_sheet(title, rows):
    return [[title], [], ['Term', '', 'Starts', 'Ends', 'Notes']] + rows


y2026 = year_sheet('Ashbourne Fields Council: school term dates 2026-27', [
    ['Autumn term', '', '2026-09-03', '2026-12-18', 'INSET day Wednesday 2 September 2026'],
    ['Autumn half term', '', '2026-10-26', ('=', 'C5+4', '2026-10-30'), ''],
    [],
    ['Spring term', '', '2027-01-05', '2027-03-25', 'INSET day Monday 4 January 2027'],
    ['Spring half term', '', '2027-02-15', ('=', 'C8+4', '2027-02-19'), ''],
    [],
    ['Summer term', '', '2027-04-12', '2027-07-22', 'Schools close on the May Day bank holiday'],
    ['Summer half term', '', '2027-05-31', ('=', 'C11+4', '2027-06-04'), ''],
])
y2027 = year_sheet('Ashbourne Fields Council: school term dates 2027-28', [
    ['Autumn term', '', '2027-09-02', '2027-12-17', ''],
    ['Autumn half term', '', '2027-10-25', ('=', 'C5+4', '2027-10-29'), ''],
    [],
    ['Spring term', '', '2028-01-04', '2028-03-31', ''],
    ['Spring half term', '', '2028-02-14', ('=', 'C8+4', '2028-02-18'), ''],
    [],
    ['Summer term', '', '2028-04-18', '2028-07-21', ''],
    ['Summer half term', '', '2028-05-29', ('=', 'C11+4', '2028-06-02'), ''],
])
notes = [['Notes'], ['Schools are closed on bank holidays.'],
         ['Each school sets its other training days and tells parents.'],
         ['Agreed by the Schools Forum on 14 January 2026.']]
xlsx('council-years-2026-27.xlsx', [('2026-27', y2026, ['A1:E1']), ('2027-28', y2027, ['A1:E1']),
                                     ('Notes', notes, [])])

# A school office's workbook: "Autumn 1", "Autumn 2" ... rows, a header
# "Dates" merged over the first and last day, first days typed as dates and
# last days written as text, INSET days in a column of their own.
office = [
    [('span', 4, 'Hazelmere Primary School'), None],
    [('span', 4, 'Term dates 2027/28')],
    [],
    ['Half term', ('span', 2, 'Dates'), None, 'INSET'],
    ['', 'First day', 'Last day', ''],
    ['Autumn 1', '2027-09-02', 'Friday 22 October 2027', 'Wednesday 1 September 2027'],
    ['Autumn 2', '2027-11-01', 'Friday 17 December 2027', ''],
    ['Spring 1', '2028-01-05', 'Friday 11 February 2028', 'Tuesday 4 January 2028'],
    ['Spring 2', '2028-02-21', 'Friday 31 March 2028', ''],
    ['Summer 1', '2028-04-18', 'Friday 26 May 2028', ''],
    ['Summer 2', '2028-06-05', 'Friday 21 July 2028', 'Monday 24 July 2028'],
]
ods('office-halves-2027-28.ods', [('Term dates', office)])

# A Northern Irish primary school's workbook: a column for each school year,
# the days written as text, the closures the school names; a notes sheet.
ni = [
    ['Ardmore Primary School', '', ''],
    ['Holidays and closures', '', ''],
    ['', '2026/27', '2027/28'],
    ['First day for pupils', 'Tuesday 1 September 2026', 'Wednesday 1 September 2027'],
    ['Halloween', 'Monday 26 October - Friday 30 October 2026', 'Monday 1 November - Friday 5 November 2027'],
    ['Christmas', 'Monday 21 December 2026 - Friday 1 January 2027', 'Monday 20 December 2027 - Monday 3 January 2028'],
    ['Mid-term', 'Monday 15 February - Tuesday 16 February 2027', 'Monday 14 February - Tuesday 15 February 2028'],
    ["St Patrick's Day", 'Wednesday 17 March 2027', 'Friday 17 March 2028'],
    ['Easter', 'Friday 26 March - Friday 2 April 2027', 'Thursday 13 April - Friday 21 April 2028'],
    ['May Day', 'Monday 3 May 2027', 'Monday 1 May 2028'],
    ['Spring Bank Holiday', 'Monday 31 May 2027', 'Monday 29 May 2028'],
    ['Last day for pupils', 'Wednesday 30 June 2027', 'Friday 30 June 2028'],
]
xlsx('ni-ardmore-ps-years-2026-27.xlsx', [('Closures', ni, ['A1:C1', 'A2:C2']),
                                          ('Notes', [['School closes at 12 noon on the last day of each term.']], [])])

# A school's workbook whose days are formulas that write a date out, their
# cached values text: =TEXT(B5,"dddd d mmmm yyyy").
fmt = 'TEXT({},"dddd d mmmm yyyy")'
rows = [['Larchwood Academy term dates 2027-28', '', ''], [],
        ['Term', 'Start', 'End']]
for n, (term, a, b) in enumerate([
        ('Autumn 1', 'Thursday 2 September 2027', 'Friday 22 October 2027'),
        ('Autumn 2', 'Monday 1 November 2027', 'Friday 17 December 2027'),
        ('Spring 1', 'Tuesday 4 January 2028', 'Friday 11 February 2028'),
        ('Spring 2', 'Monday 21 February 2028', 'Friday 31 March 2028'),
        ('Summer 1', 'Tuesday 18 April 2028', 'Friday 26 May 2028'),
        ('Summer 2', 'Monday 5 June 2028', 'Friday 21 July 2028')], 4):
    rows.append([term, ('=s', fmt.format(f'Dates!A{n}'), a), ('=s', fmt.format(f'Dates!B{n}'), b)])
rows += [[], ['Training days', 'Wednesday 1 September 2027', ''],
         ['', 'Friday 26 May 2028', '']]
xlsx('school-text-formulas-2027-28.xlsx', [('Term dates', rows, ['A1:C1'])])

# A trust's workbook: Term | Starts | Half term begins | Half term ends |
# Ends, all typed dates, a blank column between the terms and the dates, a
# blank row between the terms, a title row and a row of notes below.
five = [['Fenwick Learning Trust', '', '', '', '', ''],
        ['Term dates 2026-27 for all our schools', '', '', '', '', ''], [],
        ['Term', '', 'Starts', 'Half term begins', 'Half term ends', 'Ends'],
        ['Autumn', '', '2026-09-03', '2026-10-26', '2026-10-30', '2026-12-18'], [],
        ['Spring', '', '2027-01-05', '2027-02-15', '2027-02-19', '2027-03-25'], [],
        ['Summer', '', '2027-04-12', '2027-05-31', '2027-06-04', '2027-07-22'], [],
        ['INSET days: Wednesday 2 September 2026, Monday 4 January 2027, Monday 7 June 2027', '', '', '', '', '']]
xlsx('trust-five-columns-2026-27.xlsx', [('Dates', five, ['A1:F1', 'A2:F2', 'A11:F11'])])

# A Welsh school's workbook, bilingual headers, the days written in Welsh,
# a blank spacer column.
cy = [[('span', 4, 'Ysgol Gynradd Bryn Onnen / Bryn Onnen Primary School')], [],
      ['Tymor / Term', None, 'Dechrau / Starts', 'Diwedd / Ends'],
      ['Tymor yr Hydref', None, 'Dydd Iau 2 Medi 2027', 'Dydd Gwener 17 Rhagfyr 2027'],
      ['Hanner tymor', None, 'Dydd Llun 25 Hydref 2027', 'Dydd Gwener 29 Hydref 2027'],
      ['Tymor y Gwanwyn', None, 'Dydd Mawrth 4 Ionawr 2028', 'Dydd Gwener 7 Ebrill 2028'],
      ['Hanner tymor', None, 'Dydd Llun 14 Chwefror 2028', 'Dydd Gwener 18 Chwefror 2028'],
      ['Tymor yr Haf', None, 'Dydd Llun 24 Ebrill 2028', 'Dydd Iau 20 Gorffennaf 2028'],
      ['Hanner tymor', None, 'Dydd Llun 29 Mai 2028', 'Dydd Gwener 2 Mehefin 2028'],
      ['Calan Mai', None, 'Dydd Llun 1 Mai 2028', None]]
ods('ysgol-tymhorau-2027-28.ods', [('Tymhorau', cy)])

# A Scottish council's workbook, its notes sheet first, typed dates, the
# in-service days and local holidays as rows of their own.
sc = [['Lochmore Council: school session 2027-28', '', ''], [],
      ['Holiday or closure', 'From', 'To'],
      ['In-service days', '2027-08-16', '2027-08-17'],
      ['Pupils return', '2027-08-18', ''],
      ['September weekend', '2027-09-24', '2027-09-27'],
      ['October holiday', '2027-10-18', '2027-10-22'],
      ['Christmas and New Year', '2027-12-20', '2028-01-04'],
      ['February holiday', '2028-02-14', '2028-02-15'],
      ['In-service day', '2028-02-16', ''],
      ['Spring holiday', '2028-04-03', '2028-04-17'],
      ['May Day', '2028-05-01', ''],
      ['Local holiday', '2028-05-22', ''],
      ['Last day of session', '2028-06-29', '']]
xlsx('sc-lochmore-council-2027-28.xlsx', [
    ('Notes', [['All dates are for pupils. Schools close at 1pm on the last day of each term.']], []),
    ('Session 2027-28', sc, ['A1:C1'])])

# A school information system's calendar export as Excel saves it: a title
# row, a header "Event | Start | End", date-typed cells, a second sheet of
# events.
xlsx('sis-export-2027-28.xlsx', [
    ('Calendar', [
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
    ], []),
    ('Events', [
        ['Event', 'Start', 'End'],
        ['Harvest Festival', '2027-10-08', '2027-10-08'],
        ['Year 6 Residential', '2028-06-19', '2028-06-21'],
    ], []),
])
