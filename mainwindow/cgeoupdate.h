#pragma once

class TVelmarFrm;

// "Aktualizuj tabelę C-GEO": every record of a C-GEO point table that lies exactly on a point of
// the ticked coordinate tables gets that point's number (the first such point when several
// coincide). The table is replaced only when the whole update succeeded; the counts are shown.
void UpdateCGeoTable(TVelmarFrm& frm);
