#pragma once

#include <QtGlobal>

namespace virtualprinter {

// What the printer holds at most, so that nothing a sender writes can take more than a
// bounded amount of memory (a few hundred megabytes in all).

// A format, or a download outside one, larger than a printer's receive buffer is refused.
constexpr qsizetype kMaxFormatBytes = 8 * 1024 * 1024;
// Senders served at once; more wait for a free place, as on a printer that takes one job at a time.
constexpr int kMaxConnections = 8;
// Formats read but not yet drawn; beyond this the port stops reading until drawing catches up.
constexpr qsizetype kMaxBytesWaiting = 32 * 1024 * 1024;
// Graphics and formats stored in the printer's memory (~DG, ^DF), in all.
constexpr qsizetype kMaxStoredBytes = 32 * 1024 * 1024;
// What one label may ink, in label areas: far above any real label, it bounds the drawing
// time of a format that repeats large fields thousands of times.
constexpr int kMaxInkedAreas = 200;

}  // namespace virtualprinter
