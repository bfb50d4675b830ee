#!/usr/bin/env python3
# Builds xlsx-libreoffice-from-csv.xlsx: the parts of a workbook as LibreOffice
# Calc writes them when it saves a CSV of result rows as .xlsx (shared strings,
# numeric cells, namespaced parts), plus one inline string cell as Excel may
# write it. Run it in this folder; the zip is deterministic.
import zipfile

CONTENT_TYPES = '''<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Override PartName="/_rels/.rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Override PartName="/docProps/app.xml" ContentType="application/vnd.openxmlformats-officedocument.extended-properties+xml"/><Override PartName="/docProps/core.xml" ContentType="application/vnd.openxmlformats-package.core-properties+xml"/><Override PartName="/xl/_rels/workbook.xml.rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>
</Types>'''

ROOT_RELS = '''<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="docProps/core.xml"/><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties" Target="docProps/app.xml"/>
</Relationships>'''

APP = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties" xmlns:vt="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes"><Template></Template><TotalTime>0</TotalTime><Application>LibreOffice/7.4.7.2$Linux_X86_64 LibreOffice_project/40$Build-2</Application><AppVersion>15.0000</AppVersion></Properties>'''

CORE = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/" xmlns:dcmitype="http://purl.org/dc/dcmitype/" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"><dcterms:created xsi:type="dcterms:W3CDTF">2024-01-01T00:00:00Z</dcterms:created><dc:creator></dc:creator><dc:language>zh-CN</dc:language><cp:revision>1</cp:revision></cp:coreProperties>'''

WORKBOOK_RELS = '''<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
</Relationships>'''

WORKBOOK = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><fileVersion appName="Calc"/><workbookPr backupFile="false" showObjects="all" date1904="false"/><workbookProtection/><bookViews><workbookView showHorizontalScroll="true" showVerticalScroll="true" showSheetTabs="true" xWindow="0" yWindow="0" windowWidth="16384" windowHeight="8192" tabRatio="500" firstSheet="0" activeTab="0"/></bookViews><sheets><sheet name="arbitrary" sheetId="1" state="visible" r:id="rId2"/></sheets><calcPr iterateCount="100" refMode="A1" iterate="false" iterateDelta="0.001"/></workbook>'''

STYLES = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts count="1"><numFmt numFmtId="164" formatCode="General"/></numFmts><fonts count="1"><font><sz val="10"/><name val="Arial"/><family val="2"/></font></fonts><fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills><borders count="1"><border diagonalUp="false" diagonalDown="false"><left/><right/><top/><bottom/><diagonal/></border></borders><cellStyleXfs count="1"><xf numFmtId="164" fontId="0" fillId="0" borderId="0"/></cellStyleXfs><cellXfs count="1"><xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs><cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles></styleSheet>'''

SHARED = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="7" uniqueCount="6"><si><t xml:space="preserve">K0+000</t></si><si><t xml:space="preserve">90°00′00″</t></si><si><t xml:space="preserve">直线</t></si><si><t xml:space="preserve">K0+020</t></si><si><r><rPr><sz val="10"/></rPr><t xml:space="preserve">K0+</t></r><r><t xml:space="preserve">040</t></r><rPh sb="0" eb="1"><t>ケイ</t></rPh></si><si><t xml:space="preserve">  两端空格  </t></si></sst>'''


def cell(ref, kind, value):
    if kind == 's':
        return f'<c r="{ref}" s="0" t="s"><v>{value}</v></c>'
    if kind == 'n':
        return f'<c r="{ref}" s="0" t="n"><v>{value}</v></c>'
    return f'<c r="{ref}" s="0" t="inlineStr"><is><t>{value}</t></is></c>'


ROWS = [
    [('s', 0), ('n', '3000'), ('n', '5000.125'), ('n', '2990.5'), ('n', '5000.125'),
     ('n', '3009.5'), ('n', '5000.125'), ('s', 1), ('s', 2)],
    [('s', 3), ('n', '3020'), ('n', '-12.5'), ('n', '0.1'), ('n', '1E-3'),
     ('n', '1.5E+20'), ('n', '7.0000000000000007E-2'), ('s', 1), ('i', '直线')],
    [('s', 4), ('n', '3040'), ('s', 5)],
]


def sheet():
    rows = []
    for r, values in enumerate(ROWS, start=1):
        cells = ''.join(cell(f'{"ABCDEFGHI"[c]}{r}', k, v) for c, (k, v) in enumerate(values))
        rows.append(f'<row r="{r}" customFormat="false" ht="12.8" hidden="false" customHeight="false" outlineLevel="0" collapsed="false">{cells}</row>')
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
            '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
            'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
            '<sheetPr filterMode="false"><pageSetUpPr fitToPage="false"/></sheetPr><dimension ref="A1:I3"/>'
            '<sheetViews><sheetView showFormulas="false" showGridLines="true" tabSelected="true" workbookViewId="0">'
            '<selection pane="topLeft" activeCell="A1" activeCellId="0" sqref="A1"/></sheetView></sheetViews>'
            '<sheetFormatPr defaultColWidth="11.53515625" defaultRowHeight="12.8" zeroHeight="false" outlineLevelRow="0" outlineLevelCol="0"/>'
            f'<sheetData>{"".join(rows)}</sheetData>'
            '<pageMargins left="0.7875" right="0.7875" top="1.05277777777778" bottom="1.05277777777778" header="0.7875" footer="0.7875"/>'
            '</worksheet>')


PARTS = [
    ('[Content_Types].xml', CONTENT_TYPES), ('_rels/.rels', ROOT_RELS), ('docProps/app.xml', APP),
    ('docProps/core.xml', CORE), ('xl/_rels/workbook.xml.rels', WORKBOOK_RELS), ('xl/workbook.xml', WORKBOOK),
    ('xl/styles.xml', STYLES), ('xl/sharedStrings.xml', SHARED), ('xl/worksheets/sheet1.xml', sheet()),
]

with zipfile.ZipFile('xlsx-libreoffice-from-csv.xlsx', 'w', zipfile.ZIP_DEFLATED) as z:
    for name, text in PARTS:
        z.writestr(zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0)), text.encode('utf-8'),
                   compress_type=zipfile.ZIP_DEFLATED)
