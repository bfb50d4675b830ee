# What ezdxf, an independent DXF reader, finds in drawings: its audit, the
# texts as a CAD program shows them, the box of everything but the texts,
# the header's extents and the active view. One JSON object by path.
import json
import sys

from ezdxf import bbox, recover
from ezdxf.tools.text import plain_text


def point(p):
    return [p[0], p[1]]


def reading(path):
    doc, auditor = recover.readfile(path)
    msp = doc.modelspace()
    geometry = bbox.extents([e for e in msp if e.dxftype() != "TEXT"], fast=True)
    views = doc.viewports.get("*ACTIVE")
    styles = {s.dxf.name.upper(): [s.dxf.font, s.dxf.get("bigfont", "")] for s in doc.styles}
    return {
        "errors": [str(e.message) for e in auditor.errors],
        "texts": [
            {"text": plain_text(e.dxf.text), "style": e.dxf.style, "font": styles.get(e.dxf.style.upper()),
             "at": point(e.dxf.insert), "height": e.dxf.height}
            for e in msp.query("TEXT")
        ],
        "geometry": [point(geometry.extmin), point(geometry.extmax)] if geometry.has_data else None,
        "extents": [point(doc.header["$EXTMIN"]), point(doc.header["$EXTMAX"])],
        "view": [point(views[0].dxf.center), views[0].dxf.height] if views else None,
    }


print(json.dumps({path: reading(path) for path in sys.argv[1:]}, ensure_ascii=False))
