#pragma once

#include <QString>

#include "labeldrawing.h"

namespace virtualprinter {

// Saves a drawing as a PNG of one bit per dot at the printer's resolution, grey levels
// black and white (no palette), which image tools and bar code readers take as they are;
// the copies and the notes go in its text fields ("Copies", "Notes"). Throws
// std::runtime_error when the file cannot be written.
void saveLabelImage(const LabelDrawing& drawing, const QString& path);

}  // namespace virtualprinter
