#pragma once
// The report as one self-contained HTML page: its styles and charts inline, no script, and a
// content policy that lets it fetch nothing, so it reads the same offline from a file.

#include "app/report/LevelRows.h"

#include <string>

namespace bp::app::report {

std::string ReportHtml(const ReportData& data);

} // namespace bp::app::report
