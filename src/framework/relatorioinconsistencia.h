#pragma once

#include "platform/ui/bandedreport.h"

// Lays out the printed list of accounting inconsistencies on A4 portrait: title, company
// and period over the column headings, one row per inconsistency with its whole
// description, and the house footer with the date of printing and the page number.
// The company and period texts are the items "pplbEmpresa" and "pplbPeriodo".
void buildInconsistencyReport(platform::ui::BandedReport& report);
