#!/usr/bin/python3
"""Writes the workbooks that other programs make, for the workbook reader's tests.

    apt-get install python3-openpyxl python3-odf
    /usr/bin/python3 tests/data/make_workbooks.py

openpyxl_poll.xlsx and openpyxl_1904.xlsx (openpyxl: deflated parts, shared strings, date cells
with a date-time format; the second in the 1904 date system) and odfpy_poll.ods (odfpy: date and
float cells) each hold the same six records below a row of column names, on a sheet named
"Polls" after a first sheet named "Notes".
"""
import datetime
import os

import openpyxl
from openpyxl.utils.datetime import CALENDAR_MAC_1904
from odf.opendocument import OpenDocumentSpreadsheet
from odf.table import Table, TableCell, TableRow
from odf.text import P

HERE = os.path.dirname(os.path.abspath(__file__))
NAMES = ["varname", "topic", "date", "value", "n"]
ROWS = [
    ["Approve", 1, datetime.datetime(2000, 1, 1, 9, 30), 55.5, 1200],
    ["Approve", 1, datetime.date(2000, 4, 1), 50.25, None],
    ["Trust", 2, "2000-02-15", 40, 800],
    [7, 2, datetime.date(2001, 3, 1), 41, 0],
    ["Trust", 2, None, 39, 900],
    ["Trust", 1, datetime.date(2002, 12, 31), 38.5, 950],
]


def xlsx(name, epoch=None):
    wb = openpyxl.Workbook()
    if epoch is not None:
        wb.epoch = epoch
    wb.active.title = "Notes"
    wb.active.append(["written by make_workbooks.py"])
    ws = wb.create_sheet("Polls")
    ws.append(NAMES)
    for row in ROWS:
        ws.append(row)
    wb.save(os.path.join(HERE, name))


def ods(name):
    doc = OpenDocumentSpreadsheet()
    notes = Table(name="Notes")
    tr = TableRow()
    cell = TableCell(valuetype="string")
    cell.addElement(P(text="written by make_workbooks.py"))
    tr.addElement(cell)
    notes.addElement(tr)
    doc.spreadsheet.addElement(notes)
    table = Table(name="Polls")
    for row in [NAMES] + ROWS:
        tr = TableRow()
        for v in row:
            if v is None:
                cell = TableCell()
            elif isinstance(v, str):
                cell = TableCell(valuetype="string")
                cell.addElement(P(text=v))
            elif isinstance(v, (datetime.date, datetime.datetime)):
                cell = TableCell(valuetype="date", datevalue=v.isoformat())
                cell.addElement(P(text=v.isoformat()))
            else:
                cell = TableCell(valuetype="float", value=str(v))
                cell.addElement(P(text=str(v)))
            tr.addElement(cell)
        table.addElement(tr)
    doc.spreadsheet.addElement(table)
    doc.save(os.path.join(HERE, name))


xlsx("openpyxl_poll.xlsx")
xlsx("openpyxl_1904.xlsx", CALENDAR_MAC_1904)
ods("odfpy_poll.ods")
